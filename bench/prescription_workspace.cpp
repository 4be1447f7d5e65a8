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
#include "models/medicine/schedules/tablet_schedule.h"
#include "providers/active_prescription_provider.h"
#include "services/database/database_links.h"
#include "services/database/prescription_database_service.h"
#include "services/database/safe_hoardex.h"
#include "services/prescription/draft_service.h"
#include "services/prescription/prescription_save_service.h"
#include "services/prescription/prescription_workspace_state.h"
#include "services/safety/critical_contraindication_check.h"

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

ClinicalEntryList items(const QString &prefix, int n)
{
    ClinicalEntryList out;
    for (int i = 0; i < n; ++i)
        out.append({{QStringLiteral("name"), QStringLiteral("%1 %2").arg(prefix).arg(i)},
                    {QStringLiteral("note"), QStringLiteral("since 3 days, মাঝে মাঝে")},
                    {QStringLiteral("value"), QStringLiteral("moderate")}});
    return out;
}

// A full prescription: every section, 30 lines.
void fill(PrescriptionWorkspaceState &s)
{
    PrescriptionPatientInfo::OptionalFields opt;
    opt.internalPatientId = QStringLiteral("1001");
    opt.phone = QStringLiteral("01711000000");
    s.setPatientInfo(PrescriptionPatientInfo(QStringLiteral("Rahim Uddin"), QStringLiteral("40 Y"),
                                             QStringLiteral("Male"), QStringLiteral("2026-03-14"),
                                             QStringLiteral("P0001001"), opt));
    ClinicalData c;
    for (QString *text : {&c.chiefComplaint, &c.examination, &c.history, &c.diagnosis, &c.investigation, &c.plan,
                          &c.treatmentPlan, &c.systemicEnquiry, &c.notes, &c.comorbidities, &c.otNotes, &c.riskFactor})
        *text = QStringLiteral("• line one of the section\n• দ্বিতীয় লাইন\n• line three with more words in it");
    c.chiefComplaintData = items(QStringLiteral("Complaint"), 6);
    c.historyData = items(QStringLiteral("History"), 8);
    c.investigationData = items(QStringLiteral("Test"), 10);
    c.systemicEnquiryData = items(QStringLiteral("Enquiry"), 5);
    c.comorbiditiesData = items(QStringLiteral("Comorbidity"), 3);
    c.otNotesData = items(QStringLiteral("OT"), 2);
    c.riskFactorData = items(QStringLiteral("Risk"), 3);
    c.examinationData = ClinicalEntry{{QStringLiteral("height"), 170},
                                      {QStringLiteral("weight"), 68},
                                      {QStringLiteral("bp"), QStringLiteral("120/80")}};
    QList<DiagnosisEntry> dx;
    for (int i = 0; i < 4; ++i)
        dx.append({{QStringLiteral("name"), QStringLiteral("Diagnosis %1").arg(i)},
                   {QStringLiteral("code"), QStringLiteral("1D2%1").arg(i)}});
    c.diagnosisData = dx;
    c.pastReportData = items(QStringLiteral("Report"), 4);
    s.setClinicalData(c);
    QList<Medicine> lines;
    for (int i = 0; i < 30; ++i) {
        Medicine m;
        m.id = QStringLiteral("m%1").arg(i);
        m.type = QStringLiteral("Tab.");
        m.name = QStringLiteral("Medicine %1 500 mg").arg(i);
        m.genericName = QStringLiteral("Generic %1").arg(i);
        m.dosage = QStringLiteral("1+0+1");
        m.duration = QStringLiteral("7 দিন");
        m.advice = QStringLiteral("খাবার পরে");
        m.schedules = {std::make_shared<TabletSchedule>(ScheduleCommonFields{.durationValue = QStringLiteral("7")},
                                                        TabletSchedule::Fields{})};
        lines.append(m);
    }
    s.setMedicines(lines);
    s.setAdvice(
        {QStringLiteral("Drink plenty of water"), QStringLiteral("বিশ্রাম নিবেন"), QStringLiteral("Avoid NSAIDs")});
    s.setFollowUpItems({QStringLiteral("CBC report")});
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
    fill(state);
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
    fill(state);
    for (auto _ : bench)
        benchmark::DoNotOptimize(state.buildDraftData());
}
BENCHMARK(BM_DraftMap)->Unit(benchmark::kMicrosecond);

void BM_LocalSave(benchmark::State &bench)
{
    QTemporaryDir dir;
    hoardex::HoardexImpl engine;
    engine.init(dir.path());
    SafeHoardex::setEngine(&engine);
    SafeHoardex::setHomePath(dir.path());
    auto &links = DatabaseLinks::instance();
    const QDateTime now(QDate(2026, 3, 14), QTime(10, 0));
    links.currentDoctor = [] {
        return DoctorIdentity{QStringLiteral("42"), QStringLiteral("Dr. Karim"), QStringLiteral("A-1234")};
    };
    links.masterKey = []() -> QCoro::Task<QByteArray> { co_return QByteArray(32, '\x5a'); };
    links.clock = [now] { return now; };
    PrescriptionDatabaseService store;
    QCoro::waitFor(PrescriptionDatabaseService::init());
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
    fill(state);
    if (!QCoro::waitFor(saver.save(QPointer(&state), {.showMessages = false})).stored)
        throw std::runtime_error("the first save did not store");
    int i = 0;
    for (auto _ : bench) {
        state.updateClinicalText(QStringLiteral("plan"), QStringLiteral("Review after %1 days").arg(++i % 9));
        if (!QCoro::waitFor(saver.save(QPointer(&state), {.showMessages = false})).updated)
            throw std::runtime_error("a save did not update");
    }
    if (auto box = PrescriptionDatabaseService::_boxOrNull())
        QCoro::waitFor(box->close());
    PrescriptionDatabaseService::resetForTesting();
    DatabaseLinks::instance() = DatabaseLinks{};
    SafeHoardex::resetForTesting();
}
BENCHMARK(BM_LocalSave)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
