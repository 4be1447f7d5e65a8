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
#include "support/full_prescription.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QVBoxLayout>

using namespace orvanta;

namespace {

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
        bench::fillFullPrescription(page->state());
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
