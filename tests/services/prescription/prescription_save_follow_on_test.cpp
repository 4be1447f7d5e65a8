// What a save does besides storing: waiting for an appointment's patient to be created, the
// follow-up reminders (the doctor's date, else one suggested from the diagnoses and the
// medicines to monitor) and the appointment's completion; none of them can fail a stored save,
// and none runs for a save that stored nothing.
#include "../database/store_fixture.h"

#include "hoardex/util/completion.h"
#include "models/appointment/appointment.h"
#include "services/ai/follow_up_reminder_scheduler.h"
#include "services/clinical/appointment_completion_service.h"
#include "services/clinical/follow_up_suggestion_service.h"
#include "services/prescription/appointment_patient_binder.h"
#include "services/prescription/draft_service.h"
#include "services/prescription/prescription_post_save_steps.h"
#include "services/prescription/prescription_save_service.h"
#include "services/safety/critical_contraindication_check.h"

using namespace orvanta;
using orvanta::test::run;
using Urgency = ChronicMonitoringUrgency;

namespace {

FollowUpGroup group(qint64 after, const QString &unit) { return FollowUpGroup("g", "DM review", {}, after, unit); }

struct FakeReminders : FollowUpReminderScheduler
{
    QList<QPair<QDateTime, QString>> scheduled;
    bool fail = false;
    QCoro::Task<void> scheduleForPatient(QDateTime date, QString patientId, QString) override
    {
        if (fail)
            throw std::runtime_error("notifications unavailable");
        scheduled.append({date, patientId});
        co_return;
    }
};

struct FakeMonitoring : ChronicMedMonitoringService
{
    QList<ChronicMonitoringFinding> findings;
    bool fail = false;
    mutable int calls = 0;
    mutable QString patientSeen;
    ChronicMonitoringAssessment compute(const QList<Medicine> &, const SavedPatient *patient) const override
    {
        ++calls;
        patientSeen = patient ? patient->id : QString();
        if (fail)
            throw std::runtime_error("rules missing");
        return {.active = true, .headline = {}, .findings = findings};
    }
};

struct FakeSuggestions : FollowUpSuggestionService
{
    QList<FollowUpGroup> groups;
    mutable QStringList diagnosesSeen;
    mutable QStringList drugsSeen;
    QList<FollowUpGroup> suggest(const QStringList &diagnoses,
                                 const QList<ChronicMonitoringFinding> &findings) const override
    {
        diagnosesSeen = diagnoses;
        drugsSeen.clear();
        for (const auto &f : findings)
            drugsSeen.append(f.drug);
        return groups;
    }
};

struct FakeCompletion : AppointmentCompletionService
{
    AppointmentCompletionOutcome answer = AppointmentCompletionOutcome::completed;
    bool fail = false;
    int calls = 0;
    QCoro::Task<AppointmentCompletionOutcome> completeForSavedPrescription(std::shared_ptr<const Appointment>,
                                                                           PrescriptionPatientInfo) override
    {
        ++calls;
        if (fail)
            throw std::runtime_error("appointment store closed");
        co_return answer;
    }
};

class SaveFollowOnTest : public orvanta::test::StoreFixture
{
protected:
    FakeReminders reminders;
    FakeMonitoring monitoring;
    FakeSuggestions suggestions;
    FakeCompletion completion;
    QStringList messages;

    // The backend's patient creation: held at `gate` until the test opens it.
    hoardex::Completion gate;
    std::optional<QJsonObject> createReply;
    QList<PatientService::CreateInput> creations;
    QHash<QString, QStringList> rememberedIds;
    QList<std::function<void()>> waitLimits;
    int idsApplied = 0;

    DraftService drafts{DraftService::Deps{
        .box
        = {.opened = [](const QString &) { return DoctorBox<QString>::BoxPtr(); },
           .open = [](QString) -> QCoro::Task<DoctorBox<QString>::BoxPtr> { co_return DoctorBox<QString>::BoxPtr(); }},
        .doctorId = [] { return std::optional<QString>(); },
        .followUpPhraseToApply = [] { return std::optional<QString>(); }}};

    std::shared_ptr<AppointmentPatientBinder> binder;
    std::unique_ptr<PrescriptionSaveService> saver;

    void SetUp() override
    {
        StoreFixture::SetUp();
        binder = std::make_shared<AppointmentPatientBinder>(AppointmentPatientBinder::Deps{
            .createPatient = [this](PatientService::CreateInput in) { return heldCreation(std::move(in)); },
            .readIds = [this](QString key) -> std::optional<QStringList> {
                if (!rememberedIds.contains(key))
                    return std::nullopt;
                return rememberedIds.value(key);
            },
            .writeIds = [this](QString key, QStringList ids) { rememberedIds.insert(key, ids); },
            .savePatient = {},
            .startWaitLimit = [this](std::function<void()> expire) { waitLimits.append(std::move(expire)); },
            .idsApplied = [this](QPointer<PrescriptionWorkspaceState>) { ++idsApplied; }});
        saver = std::make_unique<PrescriptionSaveService>(PrescriptionSaveService::Deps{
            .prescriptions = &prescriptions(),
            .keepVersion = [](QString, QJsonObject, QString) -> QCoro::Task<void> { co_return; },
            .doctor = {},
            .askSameDay
            = [](PrescriptionSaveService::SameDayConflict) -> QCoro::Task<PrescriptionSaveService::SameDayChoice> {
                co_return PrescriptionSaveService::SameDayChoice::updateToday;
            },
            .safety = nullptr,
            .confirmCritical = [](CriticalFindings) -> QCoro::Task<bool> { co_return true; },
            .upload = {},
            .patientSaved = {},
            .clearDraft = {},
            .audit = {},
            .awaitAppointmentPatient
            = [b = binder](QPointer<PrescriptionWorkspaceState> s) { return b->awaitPatientId(s); },
            .afterSave = std::make_shared<PrescriptionPostSaveSteps>(
                PrescriptionPostSaveSteps::Deps{.reminders = &reminders,
                                                .monitoring = &monitoring,
                                                .suggestions = &suggestions,
                                                .appointments = &completion,
                                                .patients = &patients(),
                                                .clock = [this] { return now; }}),
            .notify = [this](PrescriptionSaveService::Message m) { messages.append(m.text); },
            .clock = [this] { return now; }});
    }

    QCoro::Task<std::optional<QJsonObject>> heldCreation(PatientService::CreateInput in)
    {
        creations.append(in);
        co_await gate;
        co_return createReply;
    }

    void TearDown() override
    {
        // A creation still held would outlive the test.
        gate.complete();
        orvanta::test::processEvents();
        StoreFixture::TearDown();
    }

    std::unique_ptr<PrescriptionWorkspaceState> workspace(const QString &patientId = "P0012")
    {
        auto state = std::make_unique<PrescriptionWorkspaceState>(PrescriptionWorkspaceState::Deps{
            .meaningfulContent = [this](const QJsonObject &d) { return drafts.hasMeaningfulContent(d); },
            .mirror = {},
            .clock = [this] { return now; }});
        state->setPatientInfo(PrescriptionPatientInfo("Rahima Khatun", "34 Y", "Female", "2026-03-14", patientId));
        state->updateClinicalText("diagnosis", "Type 2 DM; Hypertension,\n");
        Medicine metformin;
        metformin.id = "m1";
        metformin.name = "Comet";
        state->addMedicine(metformin);
        return state;
    }

    static std::shared_ptr<const Appointment> appointment(qint64 id)
    {
        auto a = std::make_shared<Appointment>();
        a->id = id;
        a->status = "waiting";
        return a;
    }

    PrescriptionSaveService::Outcome save(PrescriptionWorkspaceState &state)
    {
        auto outcome = run(saver->save(QPointer<PrescriptionWorkspaceState>(&state), {}));
        orvanta::test::processEvents();
        return outcome;
    }
};

// ---- after a stored save ----------------------------------------------------------------

TEST_F(SaveFollowOnTest, TheDoctorsFollowUpDateIsRemindedAndNoAutomaticOneIsAdded)
{
    auto ws = workspace();
    ws->setFollowUpDate(now.addDays(10), std::nullopt);
    suggestions.groups = {group(1, "মাস")};

    ASSERT_TRUE(save(*ws).stored);

    ASSERT_EQ(reminders.scheduled.size(), 1);
    EXPECT_EQ(reminders.scheduled.first().first, now.addDays(10));
    EXPECT_EQ(reminders.scheduled.first().second, "P0012");
    EXPECT_TRUE(suggestions.diagnosesSeen.isEmpty());
}

TEST_F(SaveFollowOnTest, WithoutADateTheFirstSuggestedIntervalIsReminded)
{
    auto ws = workspace();
    // Encoded follow-up text is not a date: the reminder is still derived.
    ws->setFollowUpDate(std::nullopt, QString("after_investigations"));
    suggestions.groups = {group(2, "সপ্তাহ"), group(1, "বছর")};

    ASSERT_TRUE(save(*ws).stored);

    EXPECT_EQ(suggestions.diagnosesSeen, (QStringList{"Type 2 DM", "Hypertension"}));
    ASSERT_EQ(reminders.scheduled.size(), 1);
    EXPECT_EQ(reminders.scheduled.first().first, now.addDays(14));
}

TEST_F(SaveFollowOnTest, APatientWithoutIdGetsNoReminder)
{
    auto ws = workspace("");
    ws->setFollowUpDate(now.addDays(10), std::nullopt);
    suggestions.groups = {group(2, "সপ্তাহ")};
    ASSERT_TRUE(save(*ws).stored);
    EXPECT_TRUE(reminders.scheduled.isEmpty());
}

TEST(FollowUpGroupDays, UnitsCountInDays)
{
    const struct
    {
        int after;
        QString unit;
        int days;
    } cases[] = {{2, "সপ্তাহ", 14}, {3, "মাস", 90}, {1, "বছর", 365}, {5, "দিন", 5}, {4, "", 4}};
    for (const auto &c : cases)
        EXPECT_EQ(PrescriptionPostSaveSteps::daysOf(group(c.after, c.unit)), c.days) << c.unit.toStdString();
}

TEST_F(SaveFollowOnTest, MonitoringFindingsAloneSuggestAReminderFromTheStoredPatient)
{
    run(patients().savePatient({{"id", "501"}, {"patient_id", "P0012"}, {"name", "Rahima Khatun"}}));
    auto ws = workspace();
    ws->updateClinicalText("diagnosis", "");
    monitoring.findings = {{"Methotrexate", "mtx", {"CBC", "LFT"}, Urgency::baseline, {}}};
    suggestions.groups = {group(3, "মাস")};

    ASSERT_TRUE(save(*ws).stored);

    // The rules see the patient's stored record, found by the display id.
    EXPECT_EQ(monitoring.patientSeen, "501");
    EXPECT_EQ(suggestions.drugsSeen, QStringList{"Methotrexate"});
    ASSERT_EQ(reminders.scheduled.size(), 1);
    EXPECT_EQ(reminders.scheduled.first().first, now.addDays(90));
}

TEST_F(SaveFollowOnTest, NothingToGoOnAsksForNoSuggestion)
{
    auto ws = workspace();
    ws->updateClinicalText("diagnosis", " ;\n, ");
    Medicine note;
    note.id = "n1";
    note.name = "Take after meals";
    note.entryKind = "note";
    ws->setMedicines({note});
    suggestions.groups = {group(3, "মাস")};

    ASSERT_TRUE(save(*ws).stored);

    // Instruction lines are not medicines to monitor.
    EXPECT_EQ(monitoring.calls, 0);
    EXPECT_TRUE(reminders.scheduled.isEmpty());
}

TEST_F(SaveFollowOnTest, FailingStepsNeverFailAStoredSave)
{
    auto ws = workspace();
    ws->setBoundAppointment(appointment(5));
    suggestions.groups = {group(1, "মাস")};
    reminders.fail = true;
    monitoring.fail = true;
    completion.fail = true;

    const auto outcome = save(*ws);

    EXPECT_TRUE(outcome.stored);
    EXPECT_EQ(outcome.message, PrescriptionSaveService::kCreated);
    EXPECT_EQ(prescriptions().getAllPrescriptions().size(), 1);
    EXPECT_EQ(monitoring.calls, 1);
    // Not completed: still bound, so the next save tries again.
    EXPECT_NE(ws->boundAppointment(), nullptr);
}

TEST_F(SaveFollowOnTest, ASaveThatStoresNothingRunsNoStep)
{
    auto ws = workspace();
    ws->setBoundAppointment(appointment(5));
    ws->setFollowUpDate(now.addDays(7), std::nullopt);
    ws->setPatientInfo(PrescriptionPatientInfo("   ", "34 Y", "Female", "2026-03-14", "P0012"));

    EXPECT_FALSE(save(*ws).stored);

    EXPECT_TRUE(reminders.scheduled.isEmpty());
    EXPECT_EQ(monitoring.calls, 0);
    EXPECT_EQ(completion.calls, 0);
}

TEST_F(SaveFollowOnTest, TheAppointmentIsCompletedOnceAndKeptWhenItWasNot)
{
    auto ws = workspace();
    ws->setBoundAppointment(appointment(5));
    completion.answer = AppointmentCompletionOutcome::notFoundLocally;
    ASSERT_TRUE(save(*ws).stored);
    EXPECT_NE(ws->boundAppointment(), nullptr);

    completion.answer = AppointmentCompletionOutcome::completed;
    ASSERT_TRUE(save(*ws).stored);
    EXPECT_EQ(ws->boundAppointment(), nullptr);
    ASSERT_TRUE(save(*ws).stored);
    EXPECT_EQ(completion.calls, 2);
}

// ---- an appointment's patient that is still being created -----------------------------------

TEST_F(SaveFollowOnTest, ASaveWaitsForTheAppointmentPatientAndUsesItsIds)
{
    auto ws = workspace("");
    ws->setBoundAppointment(appointment(77));
    createReply = QJsonObject{{"success", true}, {"data", QJsonObject{{"id", 9001}, {"patient_id", "P0900"}}}};

    auto saving = saver->save(QPointer<PrescriptionWorkspaceState>(ws.get()), {});
    orvanta::test::processEvents();
    ASSERT_EQ(creations.size(), 1);
    EXPECT_EQ(creations.first().name, "Rahima Khatun");
    EXPECT_EQ(creations.first().ageYears, 34);
    EXPECT_TRUE(creations.first().forceNew);
    EXPECT_TRUE(prescriptions().getAllPrescriptions().isEmpty()) << "stored before the patient arrived";

    gate.complete();
    const auto outcome = run(std::move(saving));

    ASSERT_TRUE(outcome.stored);
    EXPECT_EQ(outcome.message, PrescriptionSaveService::kCreated);
    EXPECT_EQ(ws->patientInfo().patientId(), "P0900");
    EXPECT_EQ(ws->patientInfo().internalPatientId(), QString("9001"));
    EXPECT_EQ(prescriptions().getPrescriptionById(*outcome.recordId)->patientId, "P0900");
    EXPECT_EQ(rememberedIds.value("appointment_patient_ids_77"), (QStringList{"P0900", "9001"}));
}

TEST_F(SaveFollowOnTest, APatientNotCreatedInTimeIsSavedWithoutIdAndSaysSoThenGetsItsIds)
{
    auto ws = workspace("");
    ws->setBoundAppointment(appointment(77));
    // Only a record id: it is both ids.
    createReply = QJsonObject{{"success", true}, {"data", QJsonObject{{"id", "9002"}}}};
    // A patient without ids is nobody the appointment can be matched to.
    completion.answer = AppointmentCompletionOutcome::patientMismatch;

    auto saving = saver->save(QPointer<PrescriptionWorkspaceState>(ws.get()), {});
    orvanta::test::processEvents();
    ASSERT_EQ(waitLimits.size(), 1);
    waitLimits.first()();
    const auto outcome = run(std::move(saving));

    ASSERT_TRUE(outcome.stored);
    EXPECT_TRUE(outcome.message.contains(PrescriptionSaveService::kPatientIdNotReady));
    EXPECT_TRUE(messages.last().contains(PrescriptionSaveService::kPatientIdNotReady));
    EXPECT_EQ(prescriptions().getPrescriptionById(*outcome.recordId)->patientId, "");

    // The creation ends later and still reaches the open workspace.
    gate.complete();
    orvanta::test::processEvents();
    EXPECT_EQ(ws->patientInfo().patientId(), "9002");
    EXPECT_EQ(ws->patientInfo().internalPatientId(), QString("9002"));

    // The next save updates the record stored without an id, now with the ids; no second
    // record of today.
    const auto again = run(saver->save(QPointer<PrescriptionWorkspaceState>(ws.get()), {}));
    ASSERT_TRUE(again.stored);
    EXPECT_EQ(again.recordId, outcome.recordId);
    ASSERT_EQ(prescriptions().getAllPrescriptions().size(), 1);
    EXPECT_EQ(prescriptions().getPrescriptionById(*outcome.recordId)->patientId, "9002");
}

TEST_F(SaveFollowOnTest, ACreationStartedAtOpeningIsTheOneTheSaveWaitsFor)
{
    auto ws = workspace("");
    auto known = workspace("P0013");
    known->setBoundAppointment(appointment(70));
    binder->startFor(QPointer<PrescriptionWorkspaceState>(known.get()));
    EXPECT_TRUE(creations.isEmpty()) << "a patient with an id needs no creation";

    ws->setBoundAppointment(appointment(77));
    createReply = QJsonObject{{"success", true}, {"data", QJsonObject{{"id", 9003}, {"patient_id", "P0903"}}}};
    binder->startFor(QPointer<PrescriptionWorkspaceState>(ws.get()));
    ASSERT_EQ(creations.size(), 1);

    auto saving = saver->save(QPointer<PrescriptionWorkspaceState>(ws.get()), {});
    orvanta::test::processEvents();
    gate.complete();
    const auto outcome = run(std::move(saving));

    EXPECT_EQ(creations.size(), 1);
    EXPECT_EQ(prescriptions().getPrescriptionById(*outcome.recordId)->patientId, "P0903");
}

TEST_F(SaveFollowOnTest, RememberedIdsAreReusedWithoutAskingTheBackend)
{
    auto ws = workspace("");
    ws->setBoundAppointment(appointment(78));
    rememberedIds.insert("appointment_patient_ids_78", {"P0778", "778"});

    const auto outcome = save(*ws);

    ASSERT_TRUE(outcome.stored);
    EXPECT_TRUE(creations.isEmpty());
    EXPECT_TRUE(waitLimits.isEmpty());
    EXPECT_EQ(idsApplied, 1) << "remembered ids are resolved like new ones";
    EXPECT_EQ(prescriptions().getPrescriptionById(*outcome.recordId)->patientId, "P0778");
}

TEST_F(SaveFollowOnTest, LateIdsDoNotReachAWorkspaceThatMovedOn)
{
    auto ws = workspace("");
    ws->setBoundAppointment(appointment(79));
    createReply = QJsonObject{{"success", true}, {"data", QJsonObject{{"id", 1}, {"patient_id", "P0001"}}}};
    binder->start(QPointer<PrescriptionWorkspaceState>(ws.get()), ws->boundAppointment(), {"Rahima", "", "", {}, {}});
    // A second start for the same appointment does not create twice.
    binder->start(QPointer<PrescriptionWorkspaceState>(ws.get()), ws->boundAppointment(), {"Rahima", "", "", {}, {}});
    ws->setBoundAppointment(appointment(80));

    gate.complete();
    orvanta::test::processEvents();

    EXPECT_EQ(creations.size(), 1);
    EXPECT_EQ(ws->patientInfo().patientId(), "");
    EXPECT_EQ(idsApplied, 0) << "nothing to resolve for a workspace that moved on";
}

TEST_F(SaveFollowOnTest, AWorkspaceClosedDuringTheWaitStoresNothing)
{
    auto ws = workspace("");
    ws->setBoundAppointment(appointment(81));
    auto saving = saver->save(QPointer<PrescriptionWorkspaceState>(ws.get()), {});
    orvanta::test::processEvents();
    ws.reset();
    ASSERT_EQ(waitLimits.size(), 1);
    waitLimits.first()();
    EXPECT_FALSE(run(std::move(saving)).stored);
    EXPECT_TRUE(prescriptions().getAllPrescriptions().isEmpty());
}

} // namespace
