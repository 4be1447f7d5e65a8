// The footer area over a real workspace state: the footer's enabled states and reasons, the
// alert chips and their actions, the medicine alert chips, the identity dialog on Save, and
// pictures in both themes.
#include "providers/prescription_theme_provider.h"
#include "services/prescription/prescription_workspace_state.h"
#include "theme/app_theme.h"
#include "widgets/prescription/medicine_alert_chip_bar.h"
#include "widgets/prescription/patient_identity_confirm_dialog.h"
#include "widgets/prescription/prescription_alert_chip.h"
#include "widgets/prescription/prescription_alert_overlay_view.h"
#include "widgets/prescription/prescription_footer_area.h"
#include "support/test_support.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace orvanta;
using namespace std::chrono_literals;
using Chip = PrescriptionAlertOverlay::Chip;

namespace {

class FixedMonitoring : public ChronicMedMonitoringService
{
public:
    ChronicMonitoringAssessment compute(const QList<Medicine> &drugs, const SavedPatient *) const override
    {
        if (drugs.isEmpty())
            return {};
        return {true,
                "Monitoring",
                {{"Methotrexate", "", {"CBC", "LFT", "Creatinine"}, ChronicMonitoringUrgency::baseline, ""},
                 {"Lithium", "", {"Lithium level"}, ChronicMonitoringUrgency::overdue, ""}}};
    }
};

class FooterAreaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.resize(900, 420);
        auto *column = new QVBoxLayout(&window);
        column->addStretch(1);
        area = new PrescriptionFooterArea(deps(Brightness::light), &window);
        column->addWidget(area);
    }

    PrescriptionFooterArea::Deps deps(Brightness b)
    {
        SaveAndPrintFlow::Deps flow;
        flow.save = [this](QPointer<PrescriptionWorkspaceState> s,
                           PrescriptionSaveService::Options) -> QCoro::Task<PrescriptionSaveService::Outcome> {
            ++saves;
            if (s->patientInfo().name().trimmed().isEmpty())
                co_return PrescriptionSaveService::Outcome{.message = PrescriptionSaveService::kEmptyName};
            co_return PrescriptionSaveService::Outcome{.stored = true, .recordId = QString("r1"), .uploaded = true};
        };
        flow.printInputs = [] { return PrintValueInputs{.today = QDate(2026, 3, 14)}; };
        flow.showPreview = [](PrescriptionPrintContent) -> QCoro::Task<void> { co_return; };
        return {.state = state,
                .flow = flow,
                .monitoring = &monitoring,
                .agent = nullptr,
                .alertBody = [](const PrescriptionAlertSection &s, QWidget *parent) -> QWidget * {
                    auto *l = new QLabel(QStringLiteral("%1 finding(s) for %2").arg(s.count).arg(s.title), parent);
                    l->setObjectName("alertBody");
                    return l;
                },
                .theme = PrescriptionThemeProvider::preset(PrescriptionThemeMode::colorful),
                .tokens = b == Brightness::dark ? AppTokens::dark() : AppTokens::light(),
                .premium = false,
                .severeUnacknowledged = [this] { return severe; }};
    }

    void patient(const QString &name, const QString &gender)
    {
        state.setPatientInfo(PrescriptionPatientInfo(name, "40 Y", gender, "2026-03-14", "P0001001"));
    }

    PrescriptionWorkspaceState state{{.meaningfulContent = [](const QJsonObject &) { return false; }}};
    FixedMonitoring monitoring;
    QWidget window;
    PrescriptionFooterArea *area = nullptr;
    bool severe = false;
    int saves = 0;
};

TEST_F(FooterAreaTest, ButtonsFollowTheNameTheInteractionCheckAndTheSave)
{
    auto *footer = area->footer();
    EXPECT_FALSE(footer->saveButton()->isEnabled()) << "no patient name";
    EXPECT_FALSE(footer->sendSmsButton()->isEnabled());
    EXPECT_TRUE(footer->saveButton()->toolTip().isEmpty()) << "no reason shown for a missing name";

    patient("Rahim Uddin", "Male");
    EXPECT_TRUE(footer->saveButton()->isEnabled());
    EXPECT_TRUE(footer->saveAndPrintButton()->isEnabled());

    severe = true;
    area->refresh();
    EXPECT_FALSE(footer->saveAndPrintButton()->isEnabled());
    EXPECT_EQ(footer->saveAndPrintButton()->toolTip(), PrescriptionFooterBar::kAcknowledgeFirst);
    EXPECT_TRUE(footer->sendSmsButton()->isEnabled());
    severe = false;
    state.setSaving(true);
    EXPECT_EQ(footer->saveButton()->toolTip(), PrescriptionFooterBar::kSaving);
    EXPECT_FALSE(footer->sendSmsButton()->isEnabled());
    state.setSaving(false);
    EXPECT_TRUE(footer->saveButton()->isEnabled());
}

TEST_F(FooterAreaTest, SaveAsksWhoThePatientIsOnceThenRaisesTheChips)
{
    window.show();
    patient("Rahim Uddin", "");
    state.setMedicines({[] {
        Medicine m;
        m.id = "m1";
        m.name = "Methotrexate";
        return m;
    }()});
    EXPECT_TRUE(area->alertView()->isVisible()) << "unknown sex: the gender chip is up at once";
    EXPECT_EQ(area->alerts().shownChips(), QList<Chip>{Chip::gender});

    QTest::mouseClick(area->footer()->saveButton(), Qt::LeftButton);
    PatientIdentityConfirmDialog *dialog = nullptr;
    ASSERT_TRUE(test::waitUntil([&] { return (dialog = window.findChild<PatientIdentityConfirmDialog *>()); }));
    EXPECT_EQ(dialog->findChild<QLabel *>("identityName")->text(), "Rahim Uddin");
    EXPECT_FALSE(dialog->findChild<QLabel *>("identityIncomplete"));
    QTest::mouseClick(dialog->findChild<QPushButton *>("identityConfirm"), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return saves == 1; }));
    ASSERT_TRUE(test::waitUntil([&] { return area->alerts().visible(Chip::lab); }));
    EXPECT_EQ(area->alerts().shownChips(), (QList<Chip>{Chip::gender, Chip::followUp, Chip::lab}));
    EXPECT_EQ(area->alertView()->chip(Chip::lab)->text(),
              "Lab monitoring due: CBC + LFT + Creatinine (Methotrexate) +1 more");

    // Confirmed once: the next save goes straight through.
    QTest::mouseClick(area->footer()->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return saves == 2; }));

    QSignalSpy followUp(area, &PrescriptionFooterArea::setFollowUpRequested);
    QTest::mouseClick(area->alertView()->chip(Chip::followUp)->actionButton(), Qt::LeftButton);
    EXPECT_EQ(followUp.size(), 1);
    EXPECT_FALSE(area->alerts().visible(Chip::followUp));
    QTest::mouseClick(area->alertView()->chip(Chip::gender)->closeButton(), Qt::LeftButton);
    EXPECT_TRUE(test::waitUntil([&] { return !area->alerts().visible(Chip::gender); }));
}

TEST_F(FooterAreaTest, AlertChipsOpenTheirFindingsAndCloseWhenTheSectionGoes)
{
    window.show();
    patient("Rahim Uddin", "Male");
    ASSERT_TRUE(area->chipBar());
    EXPECT_TRUE(area->chipBar()->chip("ai_suggestions")) << "the AI chip alone without findings";
    state.setAlertSections({{"allergy", "Drug Allergy", 0xFFB91C1C, 0xFFFEE2E2, 1, false},
                            {"renal", "Renal Dosing", 0xFF1D4ED8, 0xFFDBEAFE, 2, false}});
    ASSERT_TRUE(test::waitUntil([&] { return area->chipBar()->chip("allergy") != nullptr; }));
    QTest::mouseClick(area->chipBar()->chip("allergy"), Qt::LeftButton);
    EXPECT_EQ(area->chipBar()->openSection(), "allergy");
    ASSERT_TRUE(area->chipBar()->findChild<QLabel *>("alertBody"));

    state.setAlertSections({{"renal", "Renal Dosing", 0xFF1D4ED8, 0xFFDBEAFE, 3, false}});
    ASSERT_TRUE(test::waitUntil([&] { return !area->chipBar()->openSection().has_value(); }))
        << "the allergic medicine was removed: its findings close";
    QTest::mouseClick(area->chipBar()->chip("renal"), Qt::LeftButton);
    QTest::mouseClick(area->chipBar()->chip("renal"), Qt::LeftButton);
    EXPECT_FALSE(area->chipBar()->openSection()) << "tapping the open chip closes it";
}

TEST(FooterAreaScreenshotTest, ChipsAndFooterInBothThemes)
{
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    const QPalette palette = app->palette();
    const QString styleSheet = app->styleSheet();
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    for (Brightness b : {Brightness::light, Brightness::dark}) {
        applyAppTheme(*app, buildAppTheme(b));
        FixedMonitoring monitoring;
        PrescriptionWorkspaceState state({.meaningfulContent = [](const QJsonObject &) { return false; }});
        state.setPatientInfo(PrescriptionPatientInfo("Rahim Uddin", "40 Y", "", "2026-03-14", "P0001001"));
        Medicine m;
        m.id = "m1";
        m.name = "Methotrexate";
        state.setMedicines({m});
        QWidget window;
        window.setAutoFillBackground(true);
        window.resize(900, 380);
        auto *column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        column->addStretch(1);
        SaveAndPrintFlow::Deps flow;
        auto *area = new PrescriptionFooterArea(
            {.state = state,
             .flow = flow,
             .monitoring = &monitoring,
             .agent = nullptr,
             .alertBody = [](const PrescriptionAlertSection &s, QWidget *parent) -> QWidget * {
                 return new QLabel(QStringLiteral("• Penicillin allergy recorded — Amoxicillin (%1)").arg(s.count),
                                   parent);
             },
             .theme = PrescriptionThemeProvider::preset(PrescriptionThemeMode::colorful),
             .tokens = b == Brightness::dark ? AppTokens::dark() : AppTokens::light(),
             .premium = false,
             .severeUnacknowledged = {}},
            &window);
        column->addWidget(area);
        area->alerts().afterSave();
        state.setAlertSections({{"allergy", "Drug Allergy", 0xFFB91C1C, 0xFFFEE2E2, 1, false},
                                {"renal", "Renal Dosing", 0xFF1D4ED8, 0xFFDBEAFE, 2, false}});
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        ASSERT_TRUE(test::waitUntil([&] { return area->chipBar()->chip("allergy") != nullptr; }));
        area->chipBar()->toggle("allergy");
        QTest::qWait(50);
        const QString tag = b == Brightness::dark ? QStringLiteral("dark") : QStringLiteral("light");
        EXPECT_TRUE(window.grab().save(folder + "/footer_area_" + tag + ".png"));
        PatientIdentityConfirmDialog dialog({"Rahim Uddin", "40 Y", "", "+880 1711-000123"});
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        EXPECT_TRUE(dialog.grab().save(folder + "/identity_dialog_" + tag + ".png"));
    }
    app->setStyleSheet(styleSheet);
    QApplication::setPalette(palette);
}

} // namespace

#include "services/agent/scribe_background.h"
#include "widgets/prescription/scribe_background_chip.h"

namespace {

class FakeScribe : public ScribeBackground
{
public:
    std::optional<int> seconds;
    std::optional<int> elapsedSeconds() const override { return seconds; }
    void set(std::optional<int> s)
    {
        seconds = s;
        Q_EMIT changed();
    }
};

TEST(ScribeBackgroundChipTest, ShowsTheRecordingTimeWhileOneRuns)
{
    const std::pair<int, QString> cases[]
        = {{59, "Scribe recording 00:59"}, {61, "Scribe recording 01:01"}, {6000, "Scribe recording 100:00"}};
    for (const auto &[s, text] : cases)
        EXPECT_EQ(ScribeBackgroundChip::textFor(s), text);
    QWidget host;
    FakeScribe scribe;
    auto *chip = new ScribeBackgroundChip(scribe, &host);
    host.show();
    EXPECT_FALSE(chip->isVisible());
    scribe.set(65);
    EXPECT_TRUE(chip->isVisible());
    EXPECT_EQ(chip->text(), "Scribe recording 01:05");
    QSignalSpy open(chip, &ScribeBackgroundChip::openScribeRequested);
    QTest::mouseClick(chip, Qt::LeftButton);
    EXPECT_EQ(open.size(), 1);
    scribe.set(std::nullopt);
    EXPECT_FALSE(chip->isVisible());
}

} // namespace
