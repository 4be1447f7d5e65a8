// The whole road of one prescription over the local fake backend: written in a workspace,
// saved into the doctor's encrypted box, uploaded, edited and saved again as the same record,
// then read back from disk and opened as a follow-up that carries its medicines and
// investigations.
#include "sync_fixture.h"

#include "services/prescription/draft_service.h"
#include "services/prescription/patient_follow_up_service.h"
#include "services/prescription/prescription_save_service.h"
#include "services/prescription/prescription_version_service.h"
#include "services/prescription/prescription_workspace_state.h"
#include "services/safety/critical_contraindication_check.h"

#include <QDir>
#include <QFile>

using namespace orvanta;
using namespace orvanta::test;

namespace {

class PrescriptionRoadTest : public SyncFixture
{
protected:
    void SetUp() override
    {
        SyncFixture::SetUp();
        run(sync().boxes().ensureBoxesOpen());
    }

    std::unique_ptr<PrescriptionWorkspaceState> workspace()
    {
        return std::make_unique<PrescriptionWorkspaceState>(PrescriptionWorkspaceState::Deps{
            .meaningfulContent = [this](const QJsonObject &d) { return drafts.hasMeaningfulContent(d); },
            .mirror = {},
            .clock = [this] { return now; }});
    }

    PrescriptionSaveService saver()
    {
        return PrescriptionSaveService(
            {.prescriptions = &store,
             .keepVersion =
                 [this](QString id, QJsonObject snapshot, QString summary) {
                     return versions.recordVersion(std::move(id), std::move(snapshot), std::move(summary));
                 },
             .doctor =
                 [] {
                     return PrescriptionSaveService::DoctorFields{QString("Dr. Karim"), QString("A-1234")};
                 },
             .askSameDay
             = [](PrescriptionSaveService::SameDayConflict) -> QCoro::Task<PrescriptionSaveService::SameDayChoice> {
                 ADD_FAILURE() << "the workspace owns its record: nothing to ask";
                 co_return PrescriptionSaveService::SameDayChoice::cancel;
             },
             .confirmCritical = [](CriticalFindings) -> QCoro::Task<bool> { co_return true; },
             .upload = [this](QString id) -> QCoro::Task<bool> {
                 ++uploadsStarted;
                 auto uploading = sync().syncSinglePrescription(store.getPrescriptionById(id));
                 const bool uploaded = co_await uploading;
                 ++uploadsEnded;
                 co_return uploaded;
             },
             .patientSaved = [](PrescriptionPatientInfo p) -> QCoro::Task<void> {
                 auto ensuring = PatientDatabaseService::ensurePatientForSync(
                     {p.patientId(), p.internalPatientId(), p.name(), p.phone(), p.age(), p.gender()});
                 co_await ensuring;
             },
             .clearDraft = [this](std::optional<QString> owner) { return drafts.clearDraft(std::move(owner)); },
             .clock = [this] { return now; }});
    }

    static Medicine drug(const QString &id, const QString &name, const QString &dosage)
    {
        Medicine m;
        m.id = id;
        m.type = "Tab.";
        m.name = name;
        m.genericName = "Generic " + name;
        m.dosage = dosage;
        return m;
    }

    QByteArray prescriptionsFile() const
    {
        QFile f(dir.file(QStringLiteral("prescriptions_user_42.hoardex")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The test ends only once every upload it started has ended.
    void TearDown() override
    {
        EXPECT_TRUE(waitUntil([this] { return uploadsEnded == uploadsStarted; }));
        SyncFixture::TearDown();
    }

    int uploadsStarted = 0;
    int uploadsEnded = 0;
    PrescriptionDatabaseService store;
    PrescriptionVersionService versions{prescription_wiring::versionServiceDeps()};
    DraftService drafts{prescription_wiring::draftServiceDeps()};
};

TEST_F(PrescriptionRoadTest, WrittenSavedUploadedUpdatedReopenedAndFollowedUp)
{
    auto ws = workspace();
    PrescriptionPatientInfo::OptionalFields opt;
    opt.internalPatientId = QString("1001");
    opt.phone = QString("01711000000");
    ws->setPatientInfo(PrescriptionPatientInfo("Rahim Uddin", "40 Y", "Male", "2026-03-14", "P0001001", opt));
    ws->updateClinicalText("chiefComplaint", "Fever for 3 days");
    ws->editClinicalData("diagnosis", [](ClinicalData &c) {
        c.diagnosisData = QList<DiagnosisEntry>{{{"name", "Dengue fever"}, {"code", "1D20"}}};
        c.diagnosis = "Dengue fever";
    });
    ws->editClinicalData("investigation", [](ClinicalData &c) {
        c.investigationData = ClinicalEntryList{{{"name", "CBC"}}, {{"name", "NS1 antigen"}}};
        c.investigation = "CBC\nNS1 antigen";
    });
    ws->setMedicines({drug("m1", "Napa", "1+1+1"), drug("m2", "Fexo", "0+0+1")});
    ws->setAdvice({"Drink plenty of water"});

    auto save = saver();
    const auto first = run(save.save(QPointer(ws.get()), {}));
    ASSERT_TRUE(first.stored) << first.message.toStdString();
    const QString id = *first.recordId;

    // Stored with every field, and encrypted: the name is not on disk in clear.
    auto record = store.getPrescriptionById(id);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->patientName, "Rahim Uddin");
    EXPECT_EQ(record->patientId, "P0001001");
    EXPECT_EQ(record->internalPatientId, "1001");
    EXPECT_EQ(record->gender, "Male");
    EXPECT_EQ(record->chiefComplaint, "Fever for 3 days");
    EXPECT_EQ(record->diagnosis, "Dengue fever");
    EXPECT_TRUE(record->diagnosisDataJson->contains("1D20"));
    ASSERT_EQ(record->medicines.size(), 2);
    EXPECT_EQ(record->medicines.at(1)->name, "Fexo");
    EXPECT_EQ(record->advice, QStringList{"Drink plenty of water"});
    EXPECT_EQ(record->doctorName, "Dr. Karim");
    EXPECT_FALSE(prescriptionsFile().isEmpty());
    EXPECT_FALSE(prescriptionsFile().contains("Rahim Uddin"));

    // The upload starts on its own and brings the server's identity and QR text.
    ASSERT_TRUE(waitUntil([&] { return store.getPrescriptionById(id)->syncStatus; }));
    EXPECT_EQ(rxServer().stored.size(), 1);
    EXPECT_TRUE(waitUntil([&] { return ws->qrString().has_value() && !ws->qrString()->isEmpty(); }));
    EXPECT_EQ(store.getPrescriptionById(id)->serverId.value_or(QString()), "5001");

    // Edited and saved again: the same record, updated.
    ws->updateClinicalText("plan", "Review with CBC after 2 days");
    const auto second = run(save.save(QPointer(ws.get()), {}));
    EXPECT_TRUE(second.updated);
    EXPECT_EQ(second.recordId, id);
    EXPECT_EQ(second.message, "✓ Today's prescription updated! Syncing...");
    EXPECT_EQ(store.getAllPrescriptions().size(), 1);
    ASSERT_TRUE(waitUntil([&] { return uploadsEnded == 2; }));
    EXPECT_TRUE(store.getPrescriptionById(id)->syncStatus);

    // The program's stores read back from disk.
    ws.reset();
    run(SafeHoardex::engine().box<SavedPrescription>(QStringLiteral("prescriptions_user_42"))->close());
    PrescriptionDatabaseService::resetForTesting();
    run(PrescriptionDatabaseService::init());
    const auto reread = store.getPrescriptionById(id);
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->plan, "Review with CBC after 2 days");

    // Opened as a follow-up: the new workspace carries the medicines and investigations.
    PatientFollowUpService followUps(prescription_wiring::followUpServiceDeps());
    const QJsonObject patient{{"id", "1001"}, {"patient_id", "P0001001"}, {"name", "Rahim Uddin"}};
    const auto latest = followUps.latestPrescriptionForPatient(patient);
    ASSERT_TRUE(latest);
    EXPECT_EQ(latest->id, id);
    const auto seed = followUps.buildFollowUpPrescription(patient, *latest);
    auto next = workspace();
    next->loadFromRecord(*seed, false);
    EXPECT_EQ(next->currentPrescriptionId(), std::nullopt) << "a follow-up is a new prescription";
    ASSERT_EQ(next->medicines().size(), 2);
    EXPECT_EQ(next->medicines().at(0).name, "Napa");
    EXPECT_EQ(next->medicines().at(1).dosage, "0+0+1");
    ASSERT_TRUE(next->clinicalData().investigationData.has_value());
    EXPECT_EQ(next->clinicalData().investigationData->size(), 2);
    EXPECT_EQ(next->clinicalData().investigationData->at(1).value("name").toString(), "NS1 antigen");
}

} // namespace
