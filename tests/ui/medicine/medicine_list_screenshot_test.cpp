// Pictures of the medicine list in both themes, for a look by eye:
// "<build>/tests/screenshots/medicine_list_<light|dark>.png". Lines of every kind: counted
// doses with fractions, a two-phase protocol, an injection with its route, an instruction
// heading, a linked pre-medication, badges; advice lines below.
#include "widgets/medicine/medicine_list.h"

#include "services/medicine/dose_memory_service.h"
#include "services/medicine/dosing_protocols.h"
#include "services/medicine/generic_dose_default_service.h"
#include "services/medicine/medicine_dose_lookup.h"
#include "services/medicine/medicine_store_fixture.h"
#include "services/prescription/prescription_workspace_state.h"
#include "services/safety/safety_fakes.h"
#include "services/text/bangla_input_provider.h"
#include "theme/app_theme.h"
#include "widgets/medicine/safety_strip_bar.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace orvanta::test {
namespace {

// Engines that report one interaction and one duplicate.
class ShownInteractions final : public InteractionTriggerService
{
public:
    void checkAll(QStringList, std::shared_ptr<const SavedPatient>) override {}
    void checkOnDrugAdd(QStringList, std::shared_ptr<const SavedPatient>) override {}
    void resetSession() override {}
    std::optional<DdiSeverity> worstSeverityForDrug(const QString &d) const override
    {
        return d == "Clopidogrel" || d == "Omeprazole" ? std::optional(DdiSeverity::major) : std::nullopt;
    }
    bool hasFreshUpdateForDrug(const QString &) const override { return false; }
    void consumeFreshUpdateForDrug(const QString &) override {}
    QList<InteractionPair> pairsForDrug(const QString &) const override { return {}; }
};

Medicine line(QString id, QString type, QString name, QString generic, QString dosage, QString duration, QString advice)
{
    Medicine m;
    m.id = std::move(id);
    m.type = std::move(type);
    m.name = std::move(name);
    m.genericName = std::move(generic);
    m.dosage = std::move(dosage);
    m.duration = std::move(duration);
    m.advice = std::move(advice);
    return m;
}

class MedicineListScreenshotTest : public MedicineStoreFixture
{
protected:
    DoseMemoryService doses{deps()};
    MedicineDoseLookup lookup{{doses, [] {}}};
    GenericDoseDefaultService generics{{deps(), [] { return std::optional<QString>(QStringLiteral("[]")); }}};
};

TEST_F(MedicineListScreenshotTest, EveryKindOfLineInBothThemes)
{
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    const QPalette palette = app->palette();
    const QString sheet = app->styleSheet();
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    for (Brightness b : {Brightness::light, Brightness::dark}) {
        applyAppTheme(*app, buildAppTheme(b));
        PrescriptionWorkspaceState state{{.meaningfulContent = [](const QJsonObject &) { return true; }}};
        BanglaInputProvider bangla;
        ShownInteractions interactions;
        FakeRules rules;
        rules.doseRange.a.answer = {{.drug = "Paracetamol", .message = "above the daily maximum"}};
        rules.allergy.a.answer = {{.drug = "Amoxicillin", .allergen = "Penicillin", .message = "direct match"}};
        SafetyServices safety = rules.services();
        safety.interactions = &interactions;

        Medicine heading = Medicine::note("n1").copyWith({.name = QStringLiteral("খাবার পরে"), .noteStyle = QString("header")});
        Medicine napa = line("1", "Tab.", "Napa 500 mg", "Paracetamol", "1+১/২+1", "৭ দিন", "খাবার পরে");
        Medicine clop = line("2", "Tab.", "Clopid 75 mg", "Clopidogrel", "0+0+1", "চলবে", "");
        Medicine ome = line("3", "Cap.", "Seclo 20 mg", "Omeprazole", "1+0+1", "১ মাস", "খাবারের ৩০ মিনিট আগে")
                           .copyWith({.premedForId = QString("2"), .premedOffsetMinutes = 30});
        Medicine ceftri = line("4", "Inj.", "Ceftron 1 g", "Ceftriaxone", "1+0+0", "৫ দিন", "");
        ceftri.route = "IV";
        Medicine rif = line("5", "Tab.", "Rifampicin 450 mg", "Rifampicin", "", "", "");
        state.setMedicines({heading, napa, clop, ome, ceftri, rif});
        state.setAdvice({"প্রচুর পানি পান করবেন", "ধূমপান নিষেধ"});

        QWidget window;
        window.resize(820, 900);
        auto *col = new QVBoxLayout(&window);
        auto *list = new MedicineList({.state = state,
                                       .bangla = bangla,
                                       .safety = safety,
                                       .info = {.suggestions = {lookup, doses, generics, nullptr}},
                                       .afterFrame = [](std::function<void()> f) { f(); }},
                                      {}, &window);
        auto *bar = new SafetyStripBar({state, list->strip(), nullptr}, &window);
        list->setSafetyContext(nullptr, {"Penicillin"}, {"Tuberculosis"}, std::nullopt);
        list->strip().flush();
        list->cardFor("5")->applyProtocol(*DosingProtocols::builtIn("anti_tb_standard"));
        col->addWidget(bar);
        col->addWidget(list);
        col->addStretch();
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::processEvents();
        const QString tag = b == Brightness::dark ? QStringLiteral("dark") : QStringLiteral("light");
        EXPECT_TRUE(window.grab().save(folder + "/medicine_list_" + tag + ".png"));
        EXPECT_EQ(state.alertSections().size(), 2);
    }
    app->setStyleSheet(sheet);
    QApplication::setPalette(palette);
}

} // namespace
} // namespace orvanta::test
