// A doctor's working day with canary values for his e-mail and a patient's name and phone:
// sign-in (online, then the cached profile), an offline patient, the patient and prescription
// sync both ways, and notifications. None of the canaries may reach the log.
#include "sync_fixture.h"

#include "services/auth/auth_provider.h"
#include "services/auth/offline_auth_service.h"
#include "services/config/app_folders.h"
#include "services/notifications/notification_service.h"
#include "support/backend/fake_backend_api2.h"

using namespace orvanta;
using namespace orvanta::test;

namespace {

const QString kDoctorEmail = QStringLiteral("canary.doctor.f3a9@example.org");
const QString kPatientName = QStringLiteral("Canarybird Zqxwv");
const QString kPatientPhone = QStringLiteral("01799887766");
const QString kPassword = QStringLiteral("canary-password-77");

class LogCanaryTest : public SyncFixture
{
protected:
    void SetUp() override
    {
        SyncFixture::SetUp();
        backend.install(registerFakeBackendAuth);
        auto &auth = backend.state<FakeAuthState>();
        auth.login = kDoctorEmail;
        auth.password = kPassword;
        auth.user = QJsonObject{{"id", 42}, {"name", "Dr. Canary"}, {"email", kDoctorEmail}};
        AppFolders::setRootForTesting(dir.path());
        offline = std::make_unique<OfflineAuthService>(OfflineAuthService::Deps{*keychain, *opener, {}, 4});
    }
    void TearDown() override
    {
        offline.reset();
        AppFolders::setRootForTesting(QString());
        SyncFixture::TearDown();
    }

    static AuthProvider::Hooks quietHooks()
    {
        AuthProvider::Hooks hooks;
        hooks.prepareMasterKey
            = []() -> QCoro::Task<AuthProvider::KeyNotice> { co_return AuthProvider::KeyNotice::none; };
        hooks.perUserSetup = [](QString) -> QCoro::Task<void> { co_return; };
        hooks.stopSync = []() -> QCoro::Task<void> { co_return; };
        hooks.countPendingUploads = []() -> QCoro::Task<PendingUploads> { co_return PendingUploads{}; };
        hooks.clearUserData = []() -> QCoro::Task<void> { co_return; };
        hooks.clearCurrentUser = []() -> QCoro::Task<void> { co_return; };
        hooks.wipeMasterKey = []() -> QCoro::Task<void> { co_return; };
        hooks.otherDoctorsDataOnDisk = [](QString) { return false; };
        return hooks;
    }

    std::unique_ptr<OfflineAuthService> offline;
    NotificationService notifications;
};

TEST_F(LogCanaryTest, NoPatientNameOrPhoneNorTheDoctorsEmailReachesTheLog)
{
    LogCapture logs;
    LogCapture::clear();

    AuthProvider auth(AuthProvider::Deps{doctor, *offline, api, quietHooks()});
    ASSERT_TRUE(run(auth.login(kDoctorEmail, kPassword)));
    run(offline->getCachedUser());

    PatientDatabaseService::OfflinePatientInput in;
    in.name = kPatientName;
    in.phone = kPatientPhone;
    in.ageYears = 40;
    const QString temp = run(patients().createLocalOfflinePatient(in)).value("data").toObject().value("id").toString();
    run(patients().ensurePatientForSync({temp, temp, kPatientName + " ", kPatientPhone, "41y", "Male"}));
    auto rx = std::make_shared<SavedPrescription>();
    rx->id = "rx-canary";
    rx->patientName = kPatientName;
    rx->patientId = temp;
    rx->internalPatientId = temp;
    rx->createdAt = now;
    run(prescriptions().savePrescription(rx));

    EXPECT_TRUE(run(sync().syncPatients()).errors.isEmpty());
    EXPECT_EQ(run(sync().syncImmediateUploads()).uploaded, 1);
    const SyncResult prescriptions = run(sync().syncPrescriptions());
    EXPECT_TRUE(prescriptions.errors.isEmpty()) << prescriptions.errors.join("; ").toStdString();
    // The patient changed on the server comes down again.
    QJsonObject onServer = server().patients.first();
    onServer.insert("address", "Canary Lane");
    server().put(onServer);
    EXPECT_TRUE(run(sync().syncPatients()).errors.isEmpty());

    run(notifications.initialize());
    run(notifications.scheduleFollowUpReminder(QDateTime::currentDateTime().addDays(-3), temp, kPatientName));
    run(notifications.scheduleFollowUpReminder(QDateTime::currentDateTime().addDays(3), temp, kPatientName));
    run(notifications.showFollowUpNotification({kPatientName}));
    run(notifications.showAiJobReady("Summary for " + kPatientName, kPatientName + " is ready"));

    const QString text = LogCapture::text();
    ASSERT_FALSE(text.isEmpty());
    for (const QString &canary : {kDoctorEmail, kPatientName, kPatientPhone, QStringLiteral("Canarybird")})
        EXPECT_FALSE(text.contains(canary)) << canary.toStdString() << " in:\n" << text.toStdString();
}

} // namespace
