// The prescription workspace's per-edit bookkeeping and its local save, for a full
// prescription: 30 medicine lines with dose schedules and every clinical section filled with
// text and structured items.
//
// - Edit: one section edit with what follows every edit (the meaningful-work test over the
//   whole draft map, the unsaved flag) plus the mirror into the active-prescription holder.
// - Draft map alone.
// - Local save: the same-day update of the workspace's own record in the doctor's encrypted
//   prescriptions box (store write, version snapshot through the store's link, no network).

#include "hoardex/hoardex.h"
#include "providers/active_prescription_provider.h"
#include "services/database/prescription_database_service.h"
#include "services/database/safe_hoardex.h"
#include "services/database/store_deps.h"
#include "services/prescription/draft_service.h"
#include "services/prescription/prescription_save_service.h"
#include "services/prescription/prescription_workspace_state.h"
#include "services/safety/critical_contraindication_check.h"
#include "services/session/doctor_session_holder.h"
#include "support/full_prescription.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QTemporaryDir>

#include <stdexcept>

using namespace orvanta;

namespace {

DraftService &drafts()
{
    static DraftService d(DraftService::Deps{
        .box
        = {.opened = [](const QString &) { return DoctorBox<QString>::BoxPtr(); },
           .open = [](QString) -> QCoro::Task<DoctorBox<QString>::BoxPtr> { co_return DoctorBox<QString>::BoxPtr(); }},
        .doctorId = [] { return std::optional<QString>(); },
        .followUpPhraseToApply = [] { return std::optional<QString>(QStringLiteral("টেস্ট রিপোর্ট নিয়ে আসবেন")); }});
    return d;
}

void BM_EditBookkeeping(benchmark::State &bench)
{
    ActivePrescriptionProvider active;
    PrescriptionWorkspaceState state(
        {.meaningfulContent = [](const QJsonObject &d) { return drafts().hasMeaningfulContent(d); },
         .mirror =
             [&active](const PrescriptionWorkspaceState &s) {
                 active.mirrorFromScreen({.patientInfo = std::make_shared<PrescriptionPatientInfo>(s.patientInfo()),
                                          .clinicalData = std::make_shared<ClinicalData>(s.clinicalData()),
                                          .medicines = s.drugLines(),
                                          .adviceList = s.adviceLines(),
                                          .followUpItems = s.followUpItems(),
                                          .followUpDate = std::nullopt,
                                          .referralText = s.referralText()});
             }});
    bench::fillFullPrescription(state);
    int i = 0;
    for (auto _ : bench) {
        state.updateClinicalText(QStringLiteral("chiefComplaint"), QStringLiteral("Fever for %1 days").arg(++i % 9));
        // The coalesced mirror runs on the next turn of the loop, once per edit here.
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_EditBookkeeping)->Unit(benchmark::kMicrosecond);

void BM_DraftMap(benchmark::State &bench)
{
    PrescriptionWorkspaceState state({.meaningfulContent = [](const QJsonObject &) { return true; }});
    bench::fillFullPrescription(state);
    for (auto _ : bench)
        benchmark::DoNotOptimize(state.buildDraftData());
}
BENCHMARK(BM_DraftMap)->Unit(benchmark::kMicrosecond);

void BM_LocalSave(benchmark::State &bench)
{
    QTemporaryDir dir;
    hoardex::HoardexImpl engine;
    engine.init(dir.path());
    SafeHoardex opener(SafeHoardex::Deps{engine, dir.path()});
    DoctorSessionHolder doctor;
    doctor.begin(QStringLiteral("42"));
    const QDateTime now(QDate(2026, 3, 14), QTime(10, 0));
    PrescriptionDatabaseService::Deps rx{StoreDeps{
        opener, doctor, []() -> QCoro::Task<QByteArray> { co_return QByteArray(32, '\x5a'); }, [now] { return now; }}};
    rx.writer = [] { return DoctorIdentity{QStringLiteral("Dr. Karim"), QStringLiteral("A-1234")}; };
    PrescriptionDatabaseService store(std::move(rx));
    QCoro::waitFor(store.init());
    PrescriptionSaveService saver(
        {.prescriptions = &store,
         .keepVersion = [](QString, QJsonObject, QString) -> QCoro::Task<void> { co_return; },
         .askSameDay
         = [](PrescriptionSaveService::SameDayConflict) -> QCoro::Task<PrescriptionSaveService::SameDayChoice> {
             co_return PrescriptionSaveService::SameDayChoice::updateToday;
         },
         .confirmCritical = [](CriticalFindings) -> QCoro::Task<bool> { co_return true; },
         .clock = [now] { return now; }});
    PrescriptionWorkspaceState state(
        {.meaningfulContent = [](const QJsonObject &d) { return drafts().hasMeaningfulContent(d); },
         .clock = [now] { return now; }});
    bench::fillFullPrescription(state);
    if (!QCoro::waitFor(saver.save(QPointer(&state), {.showMessages = false})).stored)
        throw std::runtime_error("the first save did not store");
    int i = 0;
    for (auto _ : bench) {
        state.updateClinicalText(QStringLiteral("plan"), QStringLiteral("Review after %1 days").arg(++i % 9));
        if (!QCoro::waitFor(saver.save(QPointer(&state), {.showMessages = false})).updated)
            throw std::runtime_error("a save did not update");
    }
    if (auto box = store.box())
        QCoro::waitFor(box->close());
}
BENCHMARK(BM_LocalSave)->Unit(benchmark::kMillisecond);

} // namespace
