// The Suggestions page over a real, encrypted dose-memory box that is closed and reopened
// between steps: make default, edit (the default stays the default), an edit that would
// leave no dose is refused with the typed text kept, and a dose picked goes to the opener.
#include "widgets/medicine/medicine_info_dialog.h"

#include "services/medicine/dose_memory_service.h"
#include "services/medicine/generic_dose_default_service.h"
#include "services/medicine/medicine_dose_lookup.h"
#include "services/medicine/medicine_store_fixture.h"
#include "services/medicine/multi_medicine_memory_service.h"
#include "support/log_capture.h"
#include "widgets/common/unified_dialog.h"
#include "widgets/medicine/multi_medicine_memory_tab.h"

#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>

namespace orvanta::test {
namespace {

class SuggestionsTabTest : public MedicineStoreFixture
{
protected:
    void SetUp() override
    {
        openNames = {QStringLiteral("dose_memory_user_7"), QStringLiteral("generic_dose_overrides_user_7"),
                     QStringLiteral("multi_medicine_memory_user_7")};
        build();
        window.resize(1100, 800);
        window.show();
    }
    void TearDown() override
    {
        closeDialog();
        settleWrites();
    }

    // A write started by the page (a use counted) ends before its service goes.
    void settleWrites()
    {
        for (const QString &name : openNames)
            if (auto box = engine->getBoxWithoutCheckInternal(name); box && box->isOpen())
                run(box->close());
    }

    void build()
    {
        doses = std::make_unique<DoseMemoryService>(deps());
        lookup = std::make_unique<MedicineDoseLookup>(MedicineDoseLookup::Deps{*doses, [] {}});
        generics = std::make_unique<GenericDoseDefaultService>(
            GenericDoseDefaultService::Deps{deps(), [] { return std::optional<QString>(QStringLiteral("[]")); }});
        combinations = std::make_unique<MultiMedicineMemoryService>(deps());
    }

    void restart()
    {
        closeDialog();
        settleWrites();
        generics.reset();
        combinations.reset();
        lookup.reset();
        doses.reset();
        reopenEngine();
        build();
    }

    MedicineInfoSuggestionsTab *open()
    {
        Medicine m;
        m.id = "line-1";
        m.type = "Tab.";
        m.name = "Napa 500 mg";
        m.genericName = "Paracetamol";
        MedicineInfoSuggestionsTab::Deps pages{*lookup, *doses, *generics, nullptr, [this] { return now; }};
        pages.multiMedicinePage = [this](QWidget *parent, const QString &id, const QString &name) -> QWidget * {
            return new MultiMedicineMemoryTab(*combinations, id, name, parent);
        };
        dialog = new MedicineInfoDialog(
            {.suggestions = pages},
            {.medicine = m, .onDoseSelected = [this](const DoseMemory &d) { picked.append(d.dosage); }}, &window);
        dialog->show();
        auto *tab = dialog->suggestions();
        EXPECT_TRUE(waitUntil([tab] { return !tab->isLoading(); }));
        return tab;
    }

    void closeDialog()
    {
        if (dialog)
            dialog->close();
        processEvents();
    }

    QWidget *row(const QString &dosage)
    {
        for (auto *r : dialog->findChildren<QWidget *>("doseRow"))
            if (r->property("dosage").toString() == dosage && r->isVisible())
                return r;
        return nullptr;
    }

    QStringList shownDoses()
    {
        QStringList out;
        for (auto *r : dialog->findChildren<QWidget *>("doseRow"))
            if (r->isVisible())
                out.append(r->property("dosage").toString());
        return out;
    }

    UnifiedProDialog *editDialog()
    {
        UnifiedProDialog *d = nullptr;
        waitUntil([&] { return (d = window.findChild<UnifiedProDialog *>()) != nullptr; });
        return d;
    }

    QMainWindow window;
    QPointer<MedicineInfoDialog> dialog;
    QStringList picked;
    std::unique_ptr<DoseMemoryService> doses;
    std::unique_ptr<MedicineDoseLookup> lookup;
    std::unique_ptr<GenericDoseDefaultService> generics;
    std::unique_ptr<MultiMedicineMemoryService> combinations;
};

DoseMemory remembered(const QString &dosage, int uses)
{
    DoseMemory d;
    d.medicineId = "Tab._Napa 500 mg";
    d.medicineName = "Napa 500 mg";
    d.dosage = dosage;
    d.formType = "Tab.";
    d.usageCount = uses;
    d.savedAt = QDateTime(QDate(2026, 1, 1), QTime(8, 0));
    return d;
}

TEST_F(SuggestionsTabTest, MakeDefaultThenEditKeepsItDefaultAcrossRestarts)
{
    run(doses->saveDose(remembered("1+0+1", 2)));
    run(doses->saveDose(remembered("0+0+1", 5)));
    auto *tab = open();
    EXPECT_EQ(shownDoses(), (QStringList{"0+0+1", "1+0+1"})) << "more used first";

    QTest::mouseClick(row("1+0+1")->findChild<QPushButton *>("doseMakeDefault"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return row("1+0+1") && row("1+0+1")->findChild<QPushButton *>("doseRemoveDefault"); }));

    restart();
    tab = open();
    EXPECT_EQ(shownDoses().first(), "1+0+1") << "the default leads";
    QTest::mouseClick(row("1+0+1")->findChild<QPushButton *>("doseEditButton"), Qt::LeftButton);
    auto *edit = editDialog();
    ASSERT_TRUE(edit);
    auto *dosage = edit->findChild<QLineEdit *>("editDosageField");
    dosage->setText("1+1+1");
    QTest::mouseClick(edit->findChild<QPushButton *>("unifiedProDialogPrimaryButton"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return row("1+1+1") != nullptr; }));

    restart();
    tab = open();
    ASSERT_TRUE(row("1+1+1"));
    EXPECT_TRUE(row("1+1+1")->findChild<QPushButton *>("doseRemoveDefault")) << "an edited default stays the default";
    EXPECT_EQ(shownDoses(), (QStringList{"1+1+1", "0+0+1"}));

    // A dose picked from the list goes to the opener and the dialog stays.
    QTest::mouseClick(row("0+0+1"), Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_EQ(picked, QStringList{"0+0+1"});
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(waitUntil([&] {
        const auto list = run(doses->getDosesForMedicine("Tab._Napa 500 mg"));
        return list.size() == 2 && list.at(1).usageCount == 6;
    })) << "the pick counts as a use";
    Q_UNUSED(tab);
}

TEST_F(SuggestionsTabTest, AnEditThatLeavesNoDoseIsRefusedAndKeepsTheOldDose)
{
    run(doses->saveDose(remembered("1+0+1", 1)));
    open();
    QTest::mouseClick(row("1+0+1")->findChild<QPushButton *>("doseEditButton"), Qt::LeftButton);
    auto *edit = editDialog();
    ASSERT_TRUE(edit);
    edit->findChild<QLineEdit *>("editDosageField")->setText("(৭ দিন)");
    QTest::mouseClick(edit->findChild<QPushButton *>("unifiedProDialogPrimaryButton"), Qt::LeftButton);
    processEvents();
    ASSERT_TRUE(window.findChild<UnifiedProDialog *>()) << "the dialog stays open";
    EXPECT_TRUE(edit->findChild<QLabel *>("editDoseError")->isVisible());
    EXPECT_EQ(edit->findChild<QLineEdit *>("editDosageField")->text(), "(৭ দিন)") << "nothing typed is lost";
    QTest::mouseClick(edit->findChild<QPushButton *>("unifiedProDialogSecondaryButton"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !window.findChild<UnifiedProDialog *>(); }));

    // A save the store refuses (the doctor signed out meanwhile) says so and loses nothing.
    QTest::mouseClick(row("1+0+1")->findChild<QPushButton *>("doseEditButton"), Qt::LeftButton);
    edit = editDialog();
    ASSERT_TRUE(edit);
    edit->findChild<QLineEdit *>("editDosageField")->setText("1+1+1");
    doctor.reset();
    QTest::mouseClick(edit->findChild<QPushButton *>("unifiedProDialogPrimaryButton"), Qt::LeftButton);
    auto *message = dialog->findChild<QLabel *>("suggestionsMessage");
    ASSERT_TRUE(waitUntil([&] { return message->isVisible(); }));
    EXPECT_TRUE(message->text().contains("could not be saved"));
    waitUntil([&] { return !dialog->suggestions()->isLoading(); });

    doctor = QStringLiteral("7");
    restart();
    open();
    EXPECT_EQ(shownDoses(), QStringList{"1+0+1"});
}

TEST_F(SuggestionsTabTest, NothingRememberedShowsTheEmptyMessage)
{
    open();
    auto *empty = dialog->findChild<QWidget *>("suggestionsEmpty");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->isVisible());
    EXPECT_EQ(dialog->currentTab(), 0);
    EXPECT_EQ(MedicineInfoDialog::drugNameFor(Medicine::note("x")), QString());
    Medicine composed;
    composed.composition = "Square Pharmaceuticals Ltd.";
    EXPECT_EQ(MedicineInfoDialog::drugNameFor(composed), "Square");
}

TEST_F(SuggestionsTabTest, MultiMedicineListsTheLinesCombinationsAndAClickOutsideCloses)
{
    MultiMedicineMemory saved;
    saved.primaryId = "Tab._Napa 500 mg"; // as the line editor stores it
    saved.primaryName = "Tab. Napa 500 mg";
    saved.combinedMedicines = {CombinedMedicineEntry{"m2", "Cap.", "Seclo 20 mg", "Omeprazole"}};
    saved.savedAt = now;
    run(combinations->saveCombination(saved));
    open();
    dialog->findChildren<QPushButton *>("suggestionsSubTab").at(1)->click();
    auto *page = dialog->findChild<MultiMedicineMemoryTab *>();
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitUntil([&] { return !page->loading(); }));
    ASSERT_EQ(page->combinations().size(), 1);
    EXPECT_EQ(page->combinations().first().displayCombination(), "Tab. Napa 500 mg + Cap. Seclo 20 mg");

    // Inside the card nothing happens; on the backdrop around it the dialog closes.
    QTest::mouseClick(dialog->card(), Qt::LeftButton, {}, QPoint(40, 40));
    processEvents();
    ASSERT_TRUE(dialog && dialog->isVisible());
    const QRect card = dialog->card()->geometry();
    ASSERT_GT(card.left(), 5);
    QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(card.left() - 5, card.center().y()));
    ASSERT_TRUE(waitUntil([&] { return !dialog; }));
}

TEST_F(SuggestionsTabTest, AFailingStoreEndsTheActionLoggedWithoutAReload)
{
    run(doses->saveDose(remembered("1+0+1", 2)));
    auto *tab = open();
    const QPointer<QWidget> before = row("1+0+1");
    ASSERT_TRUE(before);
    doctor.reset();
    LogCapture log;
    run(tab->setDefault(tab->doses().first()));
    auto deletion = tab->deleteDose(tab->doses().first()); // asks first
    UnifiedProDialog *confirm = editDialog();
    ASSERT_TRUE(confirm);
    QTest::mouseClick(confirm->findChild<QPushButton *>("unifiedProDialogPrimaryButton"), Qt::LeftButton);
    run(std::move(deletion));
    EXPECT_TRUE(LogCapture::text().contains("MedicineInfoDialog.setDefault: failed"));
    EXPECT_TRUE(LogCapture::text().contains("MedicineInfoDialog.deleteDose: failed"));
    EXPECT_TRUE(before) << "no reload after a failing action";
    doctor = QStringLiteral("7");
}

} // namespace
} // namespace orvanta::test
