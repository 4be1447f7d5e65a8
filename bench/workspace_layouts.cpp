// The prescription workspace page in each layout template, offscreen: opening the page on a
// prescription of 30 medicine lines with every section filled (built, filled, shown, laid out
// and painted), and switching the open page from one template to another (the old card
// destroyed, the new one built, laid out and painted).

#include "hoardex/hoardex.h"
#include "models/prescription/prescription_theme.h"
#include "providers/prescription_ui_template_provider.h"
#include "screens/prescription/prescription_workspace_page.h"
#include "services/config/preferences.h"
#include "services/database/prescription_database_service.h"
#include "services/database/safe_hoardex.h"
#include "services/database/store_deps.h"
#include "services/prescription/draft_service.h"
#include "services/prescription/prescription_workspace_state.h"
#include "services/session/doctor_session_holder.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QVBoxLayout>

using namespace orvanta;

namespace {

ClinicalEntryList items(const QString &prefix, int n)
{
    ClinicalEntryList out;
    for (int i = 0; i < n; ++i)
        out.append({{QStringLiteral("name"), QStringLiteral("%1 %2").arg(prefix).arg(i)},
                    {QStringLiteral("note"), QStringLiteral("since 3 days")},
                    {QStringLiteral("forField"), i % 3 == 0 ? QStringLiteral("general") : QStringLiteral("past")}});
    return out;
}

void fill(PrescriptionWorkspaceState &s)
{
    s.setPatientInfo(PrescriptionPatientInfo(QStringLiteral("Rahim Uddin"), QStringLiteral("40 Y"),
                                             QStringLiteral("Male"), QStringLiteral("2026-03-14"),
                                             QStringLiteral("P0001001")));
    ClinicalData c;
    for (QString *text : {&c.chiefComplaint, &c.examination, &c.history, &c.diagnosis, &c.investigation, &c.plan,
                          &c.treatmentPlan, &c.systemicEnquiry, &c.notes, &c.comorbidities, &c.otNotes, &c.riskFactor})
        *text = QStringLiteral("• line one of the section\n• দ্বিতীয় লাইন\n• line three with more words in it");
    c.chiefComplaintData = items(QStringLiteral("Complaint"), 6);
    c.historyData = items(QStringLiteral("History"), 8);
    c.investigationData = items(QStringLiteral("Test"), 10);
    c.systemicEnquiryData = items(QStringLiteral("Enquiry"), 5);
    c.comorbiditiesData = items(QStringLiteral("Comorbidity"), 3);
    c.riskFactorData = items(QStringLiteral("Risk"), 3);
    c.pastReportData = items(QStringLiteral("Report"), 3);
    QList<DiagnosisEntry> dx;
    for (int i = 0; i < 4; ++i)
        dx.append({{QStringLiteral("name"), QStringLiteral("Diagnosis %1").arg(i)}});
    c.diagnosisData = dx;
    s.setClinicalData(c);
    QList<Medicine> lines;
    for (int i = 0; i < 30; ++i) {
        Medicine m;
        m.id = QStringLiteral("m%1").arg(i);
        m.type = QStringLiteral("Tab.");
        m.name = QStringLiteral("Medicine %1 500 mg").arg(i);
        m.dosage = QStringLiteral("1+0+1");
        m.duration = QStringLiteral("7 days");
        lines.append(m);
    }
    s.setMedicines(lines);
    s.setAdvice({QStringLiteral("Drink plenty of water"), QStringLiteral("Take rest")});
    s.setFollowUpItems({QStringLiteral("CBC"), QStringLiteral("Chest X-ray")});
}

// Lets the layouts settle: posted layout requests and deferred deletes.
void settle()
{
    for (int i = 0; i < 4; ++i)
        QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

struct World
{
    QTemporaryDir dir;
    hoardex::HoardexImpl engine;
    std::unique_ptr<SafeHoardex> opener;
    DoctorSessionHolder doctor;
    std::unique_ptr<PrescriptionDatabaseService> store;
    std::unique_ptr<DraftService> drafts;
    PreloadedUiTemplate preloaded;
    std::unique_ptr<PrescriptionUiTemplateProvider> uiTemplate;

    World()
    {
        engine.init(dir.path());
        opener = std::make_unique<SafeHoardex>(SafeHoardex::Deps{engine, dir.path()});
        doctor.begin(QStringLiteral("42"));
        store = std::make_unique<PrescriptionDatabaseService>(PrescriptionDatabaseService::Deps{StoreDeps{
            *opener, doctor, []() -> QCoro::Task<QByteArray> { co_return QByteArray(32, '\x5a'); },
            [] { return QDateTime::currentDateTime(); }}});
        drafts = std::make_unique<DraftService>(DraftService::Deps{
            .box = {.opened = [](const QString &) { return DoctorBox<QString>::BoxPtr(); },
                    .open = [](QString) -> QCoro::Task<DoctorBox<QString>::BoxPtr> {
                        co_return DoctorBox<QString>::BoxPtr();
                    }},
            .doctorId = [] { return std::optional<QString>(); },
            .followUpPhraseToApply = [] { return std::optional<QString>(); }});
        Preferences::useFileForTesting(dir.filePath(QStringLiteral("prefs.ini")));
        uiTemplate = std::make_unique<PrescriptionUiTemplateProvider>(Preferences::instance(), doctor, preloaded);
    }

    // A shown window holding a new page with the prescription filled and laid out.
    std::unique_ptr<QWidget> openPage(PrescriptionWorkspacePage **out)
    {
        auto window = std::make_unique<QWidget>();
        PrescriptionWorkspacePage::Deps deps;
        deps.drafts = drafts.get();
        deps.save.prescriptions = store.get();
        deps.save.keepVersion = [](QString, QJsonObject, QString) -> QCoro::Task<void> { co_return; };
        deps.uiTemplate = uiTemplate.get();
        PrescriptionPageInputs in;
        in.patientId = QStringLiteral("P0001001");
        auto *page = new PrescriptionWorkspacePage(std::move(deps), in, window.get());
        (new QVBoxLayout(window.get()))->addWidget(page);
        // Filled before the first frame, as a page opened on a stored prescription is.
        fill(page->state());
        window->resize(1600, 1000);
        window->show();
        settle();
        *out = page;
        return window;
    }
};

World &world()
{
    static World w;
    return w;
}

void BM_OpenPage(benchmark::State &bench)
{
    World &w = world();
    w.uiTemplate->setTemplate(static_cast<PrescriptionUiTemplateId>(bench.range(0)));
    for (auto _ : bench) {
        PrescriptionWorkspacePage *page = nullptr;
        auto window = w.openPage(&page);
        benchmark::DoNotOptimize(page);
        bench.PauseTiming();
        window.reset();
        settle();
        bench.ResumeTiming();
    }
}
BENCHMARK(BM_OpenPage)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_SwitchLayout(benchmark::State &bench)
{
    World &w = world();
    w.uiTemplate->setTemplate(PrescriptionUiTemplateId::template1);
    PrescriptionWorkspacePage *page = nullptr;
    auto window = w.openPage(&page);
    const PrescriptionUiTemplateId order[] = {PrescriptionUiTemplateId::template2, PrescriptionUiTemplateId::template3,
                                              PrescriptionUiTemplateId::template1};
    int i = 0;
    for (auto _ : bench) {
        w.uiTemplate->setTemplate(order[i++ % 3]);
        settle();
    }
}
BENCHMARK(BM_SwitchLayout)->Unit(benchmark::kMillisecond)->Iterations(30);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
