// Save & Print over the local fake backend: the identity question, the save, the upload that
// brings the server's identity and QR text, then the print values carrying that QR text; with
// the backend unreachable or slow the same path prints from the local record and says the
// upload will follow; a refused save prints nothing.
#include "sync_fixture.h"

#include "services/prescription/draft_service.h"
#include "services/prescription/prescription_save_service.h"
#include "services/prescription/prescription_version_service.h"
#include "services/prescription/prescription_workspace_state.h"
#include "services/prescription/save_and_print_flow.h"
#include "services/safety/critical_contraindication_check.h"

#include <QTcpServer>

using namespace orvanta;
using namespace orvanta::test;
using namespace std::chrono_literals;

namespace {

class SaveAndPrintTest : public SyncFixture
{
protected:
    void SetUp() override
    {
        SyncFixture::SetUp();
        run(sync().boxes().ensureBoxesOpen());
        saver.emplace(saveDeps());
        ws = std::make_unique<PrescriptionWorkspaceState>(PrescriptionWorkspaceState::Deps{
            .meaningfulContent = [this](const QJsonObject &d) { return drafts.hasMeaningfulContent(d); },
            .mirror = {},
            .clock = [this] { return now; }});
        PrescriptionPatientInfo::OptionalFields opt;
        opt.internalPatientId = QString("1001");
        opt.phone = QString("+880 1711-000123");
        ws->setPatientInfo(PrescriptionPatientInfo("Rahim Uddin", "40 Y", "Male", "2026-03-14", "P0001001", opt));
        ws->updateClinicalText("chiefComplaint", "Fever for 3 days");
        Medicine m;
        m.id = "m1";
        m.name = "Napa";
        m.dosage = "1+1+1";
        ws->setMedicines({m});
    }

    void TearDown() override
    {
        EXPECT_TRUE(waitUntil([this] { return uploadsEnded == uploadsStarted; }, 10000));
        ws.reset();
        SyncFixture::TearDown();
    }

    PrescriptionSaveService::Deps saveDeps()
    {
        return {.prescriptions = &prescriptions(),
                .keepVersion =
                    [this](QString id, QJsonObject snapshot, QString summary) {
                        return versions.recordVersion(std::move(id), std::move(snapshot), std::move(summary));
                    },
                .doctor = [] { return PrescriptionSaveService::DoctorFields{.name = QString("Dr. Karim")}; },
                .askSameDay
                = [](PrescriptionSaveService::SameDayConflict) -> QCoro::Task<PrescriptionSaveService::SameDayChoice> {
                    co_return PrescriptionSaveService::SameDayChoice::cancel;
                },
                .confirmCritical = [](CriticalFindings) -> QCoro::Task<bool> { co_return true; },
                .upload = [this](QString id) -> QCoro::Task<bool> {
                    ++uploadsStarted;
                    auto uploading = sync().syncSinglePrescription(prescriptions().getPrescriptionById(id));
                    const bool uploaded = co_await uploading;
                    ++uploadsEnded;
                    co_return uploaded;
                },
                .patientSaved = [this](PrescriptionPatientInfo p) -> QCoro::Task<void> {
                    auto ensuring = patients().ensurePatientForSync(
                        {p.patientId(), p.internalPatientId(), p.name(), p.phone(), p.age(), p.gender()});
                    co_await ensuring;
                },
                .clearDraft = {},
                .audit = {},
                .notify = [this](PrescriptionSaveService::Message m) { messages.append(m.text); },
                .clock = [this] { return now; }};
    }

    SaveAndPrintFlow flow(std::chrono::milliseconds limit = 10s)
    {
        return SaveAndPrintFlow({
            .save = [this](QPointer<PrescriptionWorkspaceState> s,
                           PrescriptionSaveService::Options o) { return saver->save(std::move(s), o); },
            .confirmIdentity = [this](SaveAndPrintFlow::IdentityQuestion q) -> QCoro::Task<bool> {
                questions.append(q);
                co_return confirmAnswer;
            },
            .printInputs
            = [] { return PrintValueInputs{.doctorName = QString("Dr. Karim"), .today = QDate(2026, 3, 14)}; },
            .showPreview = [this](PrescriptionPrintContent c) -> QCoro::Task<void> {
                printed.append(c);
                co_return;
            },
            .makePdf = {},
            .openShare = {},
            .notify = [this](PrescriptionSaveService::Message m) { messages.append(m.text); },
            .saved = [this] { ++savedCalls; },
            .syncLimit = limit,
        });
    }

    // The backend as if it were switched off: nothing listens at its address.
    void stopBackend()
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        const quint16 port = probe.serverPort();
        probe.close();
        EnvConfig::setRuntimeOverride(QStringLiteral("API_BASE_URL"), QStringLiteral("http://127.0.0.1:%1").arg(port));
    }

    template<typename T> DoctorBox<T> box(const char *baseName)
    {
        return catalogueDoctorBox<T>(*opener, QString::fromLatin1(baseName), [this]() { return masterKey(); });
    }

    int uploadsStarted = 0;
    int uploadsEnded = 0;
    PrescriptionVersionService versions{{.box = box<QString>(box_names::kPrescriptionVersions),
                                         .doctorId = [this] { return doctor.userId(); },
                                         .clock = [this] { return now; }}};
    DraftService drafts{{.box = box<QString>(box_names::kPrescriptionDrafts),
                         .doctorId = [this] { return doctor.userId(); },
                         .followUpPhraseToApply = [] { return std::optional<QString>(); }}};
    std::optional<PrescriptionSaveService> saver;
    std::unique_ptr<PrescriptionWorkspaceState> ws;
    QList<SaveAndPrintFlow::IdentityQuestion> questions;
    QList<PrescriptionPrintContent> printed;
    QStringList messages;
    bool confirmAnswer = true;
    int savedCalls = 0;
};

TEST_F(SaveAndPrintTest, ConfirmedSavedSyncedThenPrintedWithTheServersQrText)
{
    auto f = flow();
    confirmAnswer = false;
    auto cancelled = run(f.saveAndPrint(QPointer(ws.get())));
    EXPECT_FALSE(cancelled.printed);
    EXPECT_TRUE(prescriptions().getAllPrescriptions().isEmpty()) << "Cancel saves nothing";

    confirmAnswer = true;
    const auto result = run(f.saveAndPrint(QPointer(ws.get())));
    ASSERT_EQ(questions.size(), 2);
    EXPECT_EQ(questions.last().name, "Rahim Uddin");
    EXPECT_EQ(SaveAndPrintFlow::maskPhone(questions.last().phone), "*********0123");
    ASSERT_TRUE(result.printed) << result.message.toStdString();
    ASSERT_EQ(printed.size(), 1);

    const auto record = prescriptions().getAllPrescriptions().first();
    EXPECT_TRUE(record->syncStatus) << "uploaded before printing";
    ASSERT_TRUE(record->qrString && record->qrString->startsWith("ORX:"));
    EXPECT_EQ(printed.first().qrString, record->qrString) << "the server's QR text is printed";
    EXPECT_EQ(printed.first().prescriptionUuid, record->prescriptionUuid);
    EXPECT_EQ(printed.first().patientName, "Rahim Uddin");
    EXPECT_EQ(printed.first().date, "14/03/2026");
    EXPECT_TRUE(result.message.isEmpty());
    EXPECT_EQ(savedCalls, 1);

    // Confirmed once for this patient; a changed identity asks again.
    run(f.saveAndPrint(QPointer(ws.get())));
    EXPECT_EQ(questions.size(), 2);
    auto info = ws->patientInfo();
    ws->setPatientInfo(PrescriptionPatientInfo("Rahim Uddin", "41 Y", info.gender(), info.date(), info.patientId(),
                                               {.internalPatientId = info.internalPatientId()}));
    run(f.save(QPointer(ws.get())));
    EXPECT_EQ(questions.size(), 3);
    // The plain save uploads on its own afterwards; the test ends once it has.
    EXPECT_TRUE(waitUntil([&] { return uploadsEnded == 3; }));
}

TEST_F(SaveAndPrintTest, OfflineItSavesSaysTheUploadWillFollowAndPrints)
{
    stopBackend();
    auto f = flow();
    const auto result = run(f.saveAndPrint(QPointer(ws.get())));
    ASSERT_TRUE(result.printed);
    EXPECT_EQ(result.message, SaveAndPrintFlow::kOffline);
    EXPECT_TRUE(messages.contains(SaveAndPrintFlow::kOffline));
    const auto record = prescriptions().getAllPrescriptions().first();
    EXPECT_FALSE(record->syncStatus) << "pending upload";
    EXPECT_EQ(printed.first().prescriptionUuid, record->prescriptionUuid) << "the local record's identity";
    EXPECT_EQ(printed.first().qrString, ws->qrString());
}

TEST_F(SaveAndPrintTest, ASlowBackendHoldsThePageNoLongerThanTheLimit)
{
    backend.failNext("POST", QStringLiteral("/api/rx/sync/upload-enhanced"), FakeFailure::delayed(1500));
    auto f = flow(300ms);
    const auto result = run(f.saveAndPrint(QPointer(ws.get())));
    ASSERT_TRUE(result.printed);
    EXPECT_EQ(result.message, SaveAndPrintFlow::kSlowUpload.arg(1));
    EXPECT_EQ(uploadsEnded, 0) << "printed while the upload still ran";
    // The upload goes on and lands, and the workspace then holds the server's QR text.
    EXPECT_TRUE(waitUntil([&] { return prescriptions().getAllPrescriptions().first()->syncStatus; }, 10000));
    EXPECT_TRUE(waitUntil([&] { return ws->qrString() == prescriptions().getAllPrescriptions().first()->qrString; }));
}

TEST_F(SaveAndPrintTest, ARefusedSaveNeverPrints)
{
    auto info = ws->patientInfo();
    ws->setPatientInfo(PrescriptionPatientInfo("   ", info.age(), info.gender(), info.date(), info.patientId(),
                                               {.internalPatientId = info.internalPatientId()}));
    auto f = flow();
    const auto result = run(f.saveAndPrint(QPointer(ws.get())));
    EXPECT_FALSE(result.printed);
    EXPECT_TRUE(printed.isEmpty()) << "no \"Patient Name\" stand-in is ever printed";
    EXPECT_EQ(result.message, PrescriptionSaveService::kEmptyName);
    EXPECT_EQ(savedCalls, 0);
}

TEST(SaveAndPrintFlowTest, PhoneMask)
{
    const std::pair<QString, QString> cases[] = {{"+880 1711-000123", "*********0123"},
                                                 {"123", "****"},
                                                 {"1234", "1234"},
                                                 {"", "****"},
                                                 {"01711 00", "***1100"}};
    for (const auto &[phone, masked] : cases)
        EXPECT_EQ(SaveAndPrintFlow::maskPhone(phone), masked) << phone.toStdString();
    EXPECT_TRUE(SaveAndPrintFlow::isIncomplete("Rahim", " "));
    EXPECT_FALSE(SaveAndPrintFlow::isIncomplete("Rahim", "P1"));
}

} // namespace
