// Saving a workspace: one prescription per patient and day without silent overwrites or
// losses, the refusals, the safety gate that never fails silently, and offline saves.
#include "../database/store_fixture.h"

#include "services/prescription/draft_service.h"
#include "services/prescription/prescription_save_service.h"
#include "services/safety/critical_contraindication_check.h"

#include <QCoreApplication>

using namespace orvanta;
using orvanta::test::run;

namespace {

class FakeSafety : public CriticalContraindicationCheck
{
public:
    bool fail = false;
    CriticalFindings findings;
    QStringList sexesSeen;

    QCoro::Task<CriticalFindings> compute(QList<Medicine>, SafetyPatient patient) override
    {
        sexesSeen.append(patient.sex);
        if (fail)
            throw std::runtime_error("knowledge base missing");
        co_return findings;
    }
};

class PrescriptionSaveTest : public orvanta::test::StoreFixture
{
protected:
    PrescriptionDatabaseService store;
    FakeSafety safety;
    PrescriptionSaveService::SameDayChoice choice = PrescriptionSaveService::SameDayChoice::updateToday;
    int asked = 0;
    bool confirm = true;
    bool uploadAnswer = true;
    bool uploadThrows = false;
    QStringList uploads;
    QStringList audits;
    QStringList messages;
    QStringList keptVersions;
    QStringList clearedDrafts;
    DraftService drafts{DraftService::Deps{
        .box
        = {.opened = [](const QString &) { return DoctorBox<QString>::BoxPtr(); },
           .open = [](QString) -> QCoro::Task<DoctorBox<QString>::BoxPtr> { co_return DoctorBox<QString>::BoxPtr(); }},
        .doctorId = [] { return std::optional<QString>(); },
        .followUpPhraseToApply = [] { return std::optional<QString>(); }}};

    std::unique_ptr<PrescriptionSaveService> saver;

    void SetUp() override
    {
        StoreFixture::SetUp();
        saver = std::make_unique<PrescriptionSaveService>(PrescriptionSaveService::Deps{
            .prescriptions = &store,
            .keepVersion = [this](QString id, QJsonObject, QString summary) -> QCoro::Task<void> {
                keptVersions.append(id + QLatin1Char(':') + summary);
                co_return;
            },
            .doctor =
                [] {
                    return PrescriptionSaveService::DoctorFields{QString("Dr. Karim"), QString("A-1234")};
                },
            .askSameDay
            = [this](PrescriptionSaveService::SameDayConflict) -> QCoro::Task<PrescriptionSaveService::SameDayChoice> {
                ++asked;
                co_return choice;
            },
            .safety = &safety,
            .confirmCritical = [this](CriticalFindings) -> QCoro::Task<bool> { co_return confirm; },
            .upload = [this](QString id) -> QCoro::Task<bool> {
                uploads.append(id);
                if (uploadThrows)
                    throw std::runtime_error("Connection refused");
                co_return uploadAnswer;
            },
            .patientSaved = {},
            .clearDraft = [this](std::optional<QString> owner) -> QCoro::Task<void> {
                clearedDrafts.append(owner.value_or("-"));
                co_return;
            },
            .audit = [this](QString, QString event) { audits.append(event); },
            .notify = [this](PrescriptionSaveService::Message m) { messages.append(m.text); },
            .clock = [this] { return now; }});
    }

    std::unique_ptr<PrescriptionWorkspaceState> workspace(const QString &name = "Rahima Khatun",
                                                          const QString &patientId = "P0012",
                                                          const QString &gender = "Female")
    {
        auto state = std::make_unique<PrescriptionWorkspaceState>(PrescriptionWorkspaceState::Deps{
            .meaningfulContent = [this](const QJsonObject &d) { return drafts.hasMeaningfulContent(d); },
            .mirror = {},
            .clock = [this] { return now; }});
        state->setPatientInfo(PrescriptionPatientInfo(name, "34 Y", gender, "2026-03-14", patientId));
        state->updateClinicalText("chiefComplaint", "Fever");
        Medicine napa;
        napa.id = "m1";
        napa.name = "Napa";
        state->addMedicine(napa);
        return state;
    }

    PrescriptionSaveService::Outcome save(PrescriptionWorkspaceState &state, bool waitForSync = false)
    {
        auto outcome = run(saver->save(QPointer<PrescriptionWorkspaceState>(&state), {.waitForSync = waitForSync}));
        QCoreApplication::processEvents();
        return outcome;
    }

    QStringList storedIds() const
    {
        QStringList ids;
        for (const auto &p : store.getAllPrescriptions())
            ids.append(p->id);
        ids.sort();
        return ids;
    }
};

TEST_F(PrescriptionSaveTest, ASecondSaveFromTheSameWorkspaceUpdatesItsRecord)
{
    auto ws = workspace();
    const auto first = save(*ws);
    ASSERT_TRUE(first.stored);
    EXPECT_FALSE(first.updated);
    EXPECT_EQ(first.message, PrescriptionSaveService::kCreated);
    EXPECT_FALSE(ws->hasUnsavedWork());
    EXPECT_EQ(clearedDrafts, QStringList{"P0012"});

    ws->updateClinicalText("diagnosis", "Dengue");
    const auto second = save(*ws);
    EXPECT_TRUE(second.updated);
    EXPECT_EQ(second.recordId, first.recordId);
    EXPECT_EQ(second.message, PrescriptionSaveService::kUpdated);
    EXPECT_EQ(asked, 0);
    ASSERT_EQ(store.getAllPrescriptions().size(), 1);
    EXPECT_EQ(store.getAllPrescriptions().first()->diagnosis, "Dengue");
    EXPECT_FALSE(store.getAllPrescriptions().first()->syncStatus) << "an update is uploaded again";
}

TEST_F(PrescriptionSaveTest, AnotherWorkspaceForTheSamePatientAsksBeforeTouchingTodaysRecord)
{
    using Choice = PrescriptionSaveService::SameDayChoice;
    struct Case
    {
        Choice choice;
        bool stored;
        int records;
        QString diagnosisOfFirst;
    };
    const Case cases[] = {
        {Choice::updateToday, true, 1, "Typhoid"},
        {Choice::saveSeparate, true, 2, "Dengue"},
        {Choice::cancel, false, 1, "Dengue"},
    };
    for (const auto &c : cases) {
        if (PrescriptionDatabaseService::isReady())
            run(store.clearAll());
        asked = 0;
        keptVersions.clear();
        auto a = workspace();
        a->updateClinicalText("diagnosis", "Dengue");
        const QString firstId = *save(*a).recordId;

        choice = c.choice;
        auto b = workspace();
        b->updateClinicalText("diagnosis", "Typhoid");
        const auto outcome = save(*b);
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(outcome.stored, c.stored);
        EXPECT_EQ(store.getAllPrescriptions().size(), c.records);
        EXPECT_EQ(store.getPrescriptionById(firstId)->diagnosis, c.diagnosisOfFirst);
        if (c.choice == Choice::updateToday) {
            EXPECT_EQ(outcome.recordId, firstId);
            EXPECT_EQ(keptVersions, QStringList{firstId + ":Before same-day update"}) << "the old state is kept";
        }
        if (c.choice == Choice::cancel)
            EXPECT_TRUE(b->hasUnsavedWork());
    }
}

TEST_F(PrescriptionSaveTest, UpdatingTodaysRecordRetiresTheOthersButKeepsThemAsVersions)
{
    choice = PrescriptionSaveService::SameDayChoice::saveSeparate;
    auto a = workspace();
    const QString oldest = *save(*a).recordId;
    now = now.addSecs(60);
    auto b = workspace();
    const QString separate = *save(*b).recordId;
    now = now.addSecs(60);
    auto c = workspace();
    const QString synced = *save(*c).recordId;
    store.getPrescriptionById(synced)->syncStatus = true;

    choice = PrescriptionSaveService::SameDayChoice::updateToday;
    keptVersions.clear();
    auto d = workspace();
    EXPECT_EQ(save(*d).recordId, oldest);
    QStringList expected{oldest, synced};
    expected.sort();
    EXPECT_EQ(storedIds(), expected) << "a record the backend has is not deleted behind its back";
    EXPECT_TRUE(keptVersions.contains(oldest + ":Retired same-day prescription " + separate));
    EXPECT_TRUE(keptVersions.contains(oldest + ":Retired same-day prescription " + synced));
}

TEST_F(PrescriptionSaveTest, RecordsOfOtherDaysAndDeletedRecordsAreNeverOverwritten)
{
    // Opened on yesterday's prescription: today's save is a new one.
    auto yesterday = workspace();
    now = now.addDays(-1);
    const QString oldId = *save(*yesterday).recordId;
    now = now.addDays(1);
    yesterday->updateClinicalText("diagnosis", "Changed");
    const auto today = save(*yesterday);
    EXPECT_NE(today.recordId, oldId);
    EXPECT_FALSE(today.updated);
    EXPECT_EQ(store.getPrescriptionById(oldId)->diagnosis, QString());

    // The current record was deleted meanwhile: a new record, no question.
    run(store.deletePrescription(*today.recordId));
    const auto again = save(*yesterday);
    EXPECT_TRUE(again.stored);
    EXPECT_FALSE(again.updated);
    EXPECT_EQ(asked, 0);
}

TEST_F(PrescriptionSaveTest, APatientWithoutIdsGetsANewRecordEachTime)
{
    auto a = workspace("Walk-in", "");
    save(*a);
    auto b = workspace("Walk-in", "");
    save(*b);
    EXPECT_EQ(store.getAllPrescriptions().size(), 2);
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(keptVersions.isEmpty());
}

TEST_F(PrescriptionSaveTest, SaveAndPrintOfflineStillStoresAndLeavesTheUploadForLater)
{
    uploadThrows = true;
    auto ws = workspace();
    const auto outcome = save(*ws, true);
    EXPECT_TRUE(outcome.stored);
    EXPECT_EQ(uploads, QStringList{*outcome.recordId});
    EXPECT_FALSE(store.getPrescriptionById(*outcome.recordId)->syncStatus) << "still pending: the sync retries it";
}

TEST_F(PrescriptionSaveTest, RefusalsStoreNothingAndSaySo)
{
    // A name of spaces is no name.
    auto blank = workspace("   ");
    const auto refused = save(*blank);
    EXPECT_FALSE(refused.stored);
    EXPECT_EQ(refused.message, PrescriptionSaveService::kEmptyName);
    EXPECT_FALSE(blank->saving());

    // Critical findings the doctor does not confirm.
    safety.findings.renal = {"• Metformin: CONTRAINDICATED"};
    confirm = false;
    auto ws = workspace();
    EXPECT_FALSE(save(*ws).stored);
    EXPECT_TRUE(store.getAllPrescriptions().isEmpty());
    EXPECT_FALSE(ws->saving());
}

TEST_F(PrescriptionSaveTest, AFailedSafetyCheckSavesButLeavesANoticeAndAnAuditEvent)
{
    safety.fail = true;
    auto ws = workspace();
    EXPECT_TRUE(save(*ws).stored);
    EXPECT_EQ(ws->safetyNotice(), PrescriptionSaveService::kSafetyCheckFailed);
    EXPECT_EQ(audits, QStringList{"safety_check_failed"});

    safety.fail = false;
    save(*ws);
    EXPECT_EQ(ws->safetyNotice(), std::nullopt) << "a check that ran clears the notice";
}

TEST_F(PrescriptionSaveTest, UnknownSexIsStoredAsUnknownAndTheRulesSeeItSo)
{
    for (const QString gender : {"", "unknown", "N/A", "—", "-"}) {
        if (PrescriptionDatabaseService::isReady())
            run(store.clearAll());
        auto ws = workspace("Rina", "P0099", gender);
        const auto outcome = save(*ws);
        ASSERT_TRUE(outcome.stored);
        EXPECT_EQ(store.getPrescriptionById(*outcome.recordId)->gender, QString()) << gender.toStdString();
        EXPECT_TRUE(ws->isPatientGenderMissing());
        EXPECT_EQ(safety.sexesSeen.last(), "unknown");
    }
}

TEST_F(PrescriptionSaveTest, AFailureWhileStoringIsNeverReportedAsSuccess)
{
    saver = std::make_unique<PrescriptionSaveService>(PrescriptionSaveService::Deps{
        .prescriptions = &store,
        .keepVersion = [](QString, QJsonObject, QString) -> QCoro::Task<void> {
            throw std::runtime_error("disk full");
            co_return;
        },
        .askSameDay
        = [](PrescriptionSaveService::SameDayConflict) -> QCoro::Task<PrescriptionSaveService::SameDayChoice> {
            co_return PrescriptionSaveService::SameDayChoice::updateToday;
        },
        .confirmCritical = [](CriticalFindings) -> QCoro::Task<bool> { co_return true; },
        .notify = [this](PrescriptionSaveService::Message m) { messages.append(m.text); },
        .clock = [this] { return now; }});
    auto a = workspace();
    ASSERT_TRUE(save(*a).stored);
    auto b = workspace();
    const auto outcome = save(*b);
    EXPECT_FALSE(outcome.stored);
    EXPECT_EQ(outcome.message, PrescriptionSaveService::kErrorPrefix + "disk full");
    EXPECT_EQ(messages.last(), outcome.message);
    EXPECT_FALSE(b->saving());
}

} // namespace
