// Pictures of the medicine information dialog's saved combinations in both themes, for a look
// by eye: "<build>/tests/screenshots/medicine_info_combinations_<light|dark>.png". Two saved
// combinations of the line's medicine, one of them the default.
#include "widgets/medicine/medicine_info_dialog.h"

#include "services/medicine/dose_memory_service.h"
#include "services/medicine/generic_dose_default_service.h"
#include "services/medicine/medicine_dose_lookup.h"
#include "services/medicine/medicine_store_fixture.h"
#include "services/medicine/multi_medicine_memory_service.h"
#include "theme/app_theme.h"
#include "widgets/medicine/multi_medicine_memory_tab.h"

#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace orvanta::test {
namespace {

class MedicineInfoScreenshotTest : public MedicineStoreFixture
{
protected:
    DoseMemoryService doses{deps()};
    MedicineDoseLookup lookup{{doses, [] {}}};
    GenericDoseDefaultService generics{{deps(), [] { return std::optional<QString>(QStringLiteral("[]")); }}};
    MultiMedicineMemoryService combinations{deps()};
};

TEST_F(MedicineInfoScreenshotTest, SavedCombinationsInBothThemes)
{
    const auto save = [&](QList<CombinedMedicineEntry> with, int minutesAgo) {
        MultiMedicineMemory m;
        m.primaryId = "Tab._Napa 500 mg";
        m.primaryName = "Tab. Napa 500 mg";
        m.primaryGeneric = "Paracetamol";
        m.combinedMedicines = std::move(with);
        m.savedAt = now.addSecs(-60 * minutesAgo);
        run(combinations.saveCombination(m));
    };
    save({{"s1", "Cap.", "Seclo 20 mg", "Omeprazole"}, {"f1", "Tab.", "Fexo 120 mg", "Fexofenadine"}}, 5);
    save({{"m1", "Tab.", "Montair 10 mg", "Montelukast"}}, 1);

    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    const QPalette palette = app->palette();
    const QString sheet = app->styleSheet();
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    for (Brightness b : {Brightness::light, Brightness::dark}) {
        applyAppTheme(*app, buildAppTheme(b));
        QMainWindow window;
        window.resize(1100, 800);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        Medicine m;
        m.id = "1";
        m.type = "Tab.";
        m.name = "Napa 500 mg";
        m.genericName = "Paracetamol";
        MedicineInfoSuggestionsTab::Deps pages{lookup, doses, generics, nullptr};
        pages.multiMedicinePage = [this](QWidget *parent, const QString &id, const QString &name) -> QWidget * {
            return new MultiMedicineMemoryTab(combinations, id, name, parent);
        };
        auto *dialog = new MedicineInfoDialog({.suggestions = pages}, {.medicine = m}, &window);
        dialog->show();
        dialog->findChildren<QPushButton *>("suggestionsSubTab").at(1)->click();
        auto *page = dialog->findChild<MultiMedicineMemoryTab *>();
        ASSERT_TRUE(page);
        ASSERT_TRUE(waitUntil([&] { return !page->loading(); }));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        processEvents();
        EXPECT_EQ(page->combinations().size(), 2);
        const QString tag = b == Brightness::dark ? QStringLiteral("dark") : QStringLiteral("light");
        EXPECT_TRUE(dialog->card()->grab().save(folder + "/medicine_info_combinations_" + tag + ".png"));
        dialog->close();
        processEvents();
    }
    app->setStyleSheet(sheet);
    QApplication::setPalette(palette);
}

} // namespace
} // namespace orvanta::test
