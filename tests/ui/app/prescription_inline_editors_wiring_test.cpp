// The program's workspace page opens section editors from the inline host: the follow-up chip's
// request and a finished prescription-panel job each open their section's editor, its edits
// reach the prescription and its close takes it down; the AI surfaces not built yet show their
// placeholder. Pictures of the page with an editor open in both themes:
// "<build>/tests/screenshots/workspace_inline_editor_{light,dark}.png".

#include "ui/auth/auth_ui_fixture.h"

#include "app/composition.h"
#include "app/prescription_page_wiring.h"
#include "providers/ai_job_provider.h"
#include "screens/dashboard/dashboard_pages.h"
#include "screens/prescription/prescription_workspace_page.h"
#include "services/prescription/prescription_workspace_state.h"
#include "theme/app_theme.h"
#include "widgets/clinical/popup/clinical_popup.h"
#include "widgets/prescription/plain_inline_section_editor.h"
#include "widgets/prescription/prescription_footer_area.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

using namespace orvanta;
using namespace orvanta::test;

namespace {

class PrescriptionInlineEditorsWiringTest : public AuthUiFixture
{
protected:
    void SetUp() override
    {
        AuthUiFixture::SetUp();
        composition = std::make_unique<Composition>();
        app = qobject_cast<QApplication *>(QCoreApplication::instance());
        palette = app->palette();
        styleSheet = app->styleSheet();
    }
    void TearDown() override
    {
        window.reset();
        composition.reset();
        app->setStyleSheet(styleSheet);
        QApplication::setPalette(palette);
        AuthUiFixture::TearDown();
    }

    PrescriptionWorkspacePage *openPage()
    {
        window = std::make_unique<QWidget>();
        window->resize(1600, 1000);
        PrescriptionPageInputs inputs;
        inputs.patientName = QStringLiteral("Rahima Khatun");
        inputs.patientId = QStringLiteral("P0012");
        inputs.patientGender = QStringLiteral("Female");
        auto *page
            = static_cast<PrescriptionWorkspacePage *>(prescriptionPageFactory(*composition)(inputs, window.get()));
        page->resize(window->size());
        ClinicalData d;
        d.diagnosisData = QList<DiagnosisEntry>{{{"name", "Acute bronchitis"}}, {{"name", "Essential hypertension"}}};
        d.diagnosis = "• Acute bronchitis\n• Essential hypertension";
        d.chiefComplaintData = ClinicalEntryList{{{"name", "Fever"}}, {{"name", "Dry cough"}}};
        d.chiefComplaint = "• Fever\n• Dry cough";
        page->state().setClinicalData(d);
        page->state().setFollowUpItems({"CBC after 7 days"});
        window->show();
        settle();
        return page;
    }
    PlainInlineSectionEditor *editor() const { return window->findChild<PlainInlineSectionEditor *>(); }
    static void settle()
    {
        for (int i = 0; i < 8; ++i)
            processEvents();
    }

    std::unique_ptr<Composition> composition;
    std::unique_ptr<QWidget> window;
    QApplication *app = nullptr;
    QPalette palette;
    QString styleSheet;
};

TEST_F(PrescriptionInlineEditorsWiringTest, TheFollowUpChipAndAFinishedJobOpenTheirEditors)
{
    PrescriptionWorkspacePage *page = openPage();
    auto *footer = page->findChild<PrescriptionFooterArea *>();
    ASSERT_TRUE(footer);
    Q_EMIT footer->setFollowUpRequested();
    settle();
    ASSERT_TRUE(editor()) << "the follow-up chip opens the follow-up editor";
    auto *text = editor()->findChild<QPlainTextEdit *>(QStringLiteral("plainInlineSectionText"));
    EXPECT_EQ(text->toPlainText(), "CBC after 7 days");
    text->appendPlainText(QStringLiteral("Chest X-ray"));
    EXPECT_EQ(page->state().followUpItems(), (QStringList{"CBC after 7 days", "Chest X-ray"}));
    editor()->findChild<QToolButton *>(QStringLiteral("closeButton"))->click();
    EXPECT_TRUE(waitUntil([&] { return !editor()->isVisible(); })) << "its close takes the editor down";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(editor());

    AiJobProvider &jobs = composition->aiJobs();
    jobs.markRunning(QStringLiteral("panel.dx"), AiJobSurface::prescriptionPanel, QStringLiteral("Diagnosis ideas"));
    jobs.markCompleted(QStringLiteral("panel.dx"));
    jobs.openJob(QStringLiteral("panel.dx"));
    settle();
    ASSERT_TRUE(editor()) << "a finished panel job without a payload opens the diagnosis editor";
    jobs.markRunning(QStringLiteral("panel.dx2"), AiJobSurface::prescriptionPanel, QStringLiteral("More ideas"));
    jobs.markCompleted(QStringLiteral("panel.dx2"));
    jobs.openJob(QStringLiteral("panel.dx2"));
    QTest::qWait(ClinicalPopup::kTransitionMs + 100); // a wrongly closing popup has gone by now
    ASSERT_TRUE(editor() && editor()->isVisible()) << "a second diagnosis job leaves its open editor open";
    EXPECT_EQ(editor()->findChild<QPlainTextEdit *>()->toPlainText(), "Acute bronchitis\nEssential hypertension");

    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    for (Brightness b : {Brightness::light, Brightness::dark}) {
        applyAppTheme(*app, buildAppTheme(b));
        settle();
        const QString tag = b == Brightness::dark ? QStringLiteral("dark") : QStringLiteral("light");
        EXPECT_TRUE(window->grab().save(folder + "/workspace_inline_editor_" + tag + ".png"));
    }
}

// The AI surfaces are not built yet: a finished job of each, and the rail, show the main
// window's placeholder.
TEST_F(PrescriptionInlineEditorsWiringTest, FinishedAiJobsShowTheirSurfacesPlaceholder)
{
    openPage();
    AiJobProvider &jobs = composition->aiJobs();
    const QList<std::tuple<QString, AiJobSurface, QString>> cases{{"cardio.ecg", AiJobSurface::aiTools, "AI Tools"},
                                                                  {"scrivet.s1", AiJobSurface::scrivet, "Scrivet"},
                                                                  {"scribe.1", AiJobSurface::scribe, "Scribe"}};
    for (const auto &[key, surface, title] : cases) {
        jobs.markRunning(key, surface, QStringLiteral("job"));
        jobs.markCompleted(key);
        jobs.openJob(key);
        settle();
        auto *shown = window->findChild<QDialog *>(QStringLiteral("aiSurfacePlaceholder"));
        ASSERT_TRUE(shown) << key.toStdString();
        EXPECT_EQ(shown->findChild<DashboardPlaceholderPage *>()->title(), title);
        shown->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The rail's AI Tools entry opens the same surface.
    QTest::mouseClick(window->findChild<QWidget *>(QStringLiteral("railItem_AI Tools")), Qt::LeftButton);
    settle();
    auto *shown = window->findChild<QDialog *>(QStringLiteral("aiSurfacePlaceholder"));
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->findChild<DashboardPlaceholderPage *>()->title(), "AI Tools");
}

} // namespace
