// Sign-in and sign-out with the real per-user set-up and sign-out steps against the local
// backend: the doctor's own stores open at sign-in, so a sign-out with nothing waiting for
// upload goes ahead without a question.

#include "ui/auth/auth_ui_fixture.h"

#include "screens/auth/sign_out_dialog.h"
#include "services/config/doctor_scoped_prefs.h"
#include "services/config/encryption_key_manager.h"
#include "services/database/box_catalogue.h"
#include "services/database/database_links.h"
#include "services/database/patient_database_service.h"
#include "services/database/prescription_database_service.h"
#include "support/backend/fake_backend_sync.h"

using namespace orvanta;
using namespace orvanta::test;

namespace {

class SignOutFlowTest : public AuthUiFixture
{
protected:
    void SetUp() override
    {
        AuthUiFixture::SetUp();
        backend.install(registerFakeBackendPatients);
        backend.install(registerFakeBackendPrescriptions);
        PatientDatabaseService::resetForTesting();
        PrescriptionDatabaseService::resetForTesting();
        // As start-up links the stores: the signed-in doctor and a master key.
        DatabaseLinks::instance() = DatabaseLinks{};
        DatabaseLinks::instance().currentDoctor = [] {
            DoctorIdentity doctor;
            doctor.userId = DoctorScopedPrefs::currentUserId();
            return doctor;
        };
        DatabaseLinks::instance().masterKey = []() -> QCoro::Task<QByteArray> { co_return QByteArray(32, '\x5a'); };
        // The real steps, as the application object builds the provider.
        real = std::make_unique<AuthProvider>();
    }
    void TearDown() override
    {
        real.reset();
        PatientDatabaseService::resetForTesting();
        PrescriptionDatabaseService::resetForTesting();
        DatabaseLinks::instance() = DatabaseLinks{};
        DoctorScopedPrefs::setCurrentUserId(std::nullopt);
        EncryptionKeyManager::resetForTesting();
        AuthUiFixture::TearDown();
    }

    static QCoro::Task<void> signOut(AuthProvider *provider, QWidget *screen, std::shared_ptr<std::optional<bool>> out)
    {
        auto done = AuthNavigation::signOut(*provider, screen, {});
        *out = co_await done;
    }

    std::unique_ptr<AuthProvider> real;
};

TEST_F(SignOutFlowTest, NothingWaitingForUploadSignsOutWithoutAQuestion)
{
    ASSERT_TRUE(run(real->login(QStringLiteral("dr.rahman@example.com"), QStringLiteral("correct horse"))));
    const QString doctor = real->user()->idText();

    // The doctor's own patients box is open, not a shared one.
    ASSERT_TRUE(PatientDatabaseService::isInitialized());
    EXPECT_EQ(PatientDatabaseService::box()->name(),
              BoxCatalogue::nameFor(QString::fromLatin1(box_names::kPatients), doctor).toLower());
    const PendingUploads pending = run(real->pendingUploads());
    EXPECT_FALSE(pending.any()) << pending.total() << (pending.unknown ? " (unknown)" : "");

    QWidget screen;
    screen.show();
    auto outcome = std::make_shared<std::optional<bool>>();
    signOut(real.get(), &screen, outcome);
    ASSERT_TRUE(waitUntil([&] { return outcome->has_value() || screen.findChild<SignOutDialog *>(); }, 15000));
    if (auto *asked = screen.findChild<SignOutDialog *>()) {
        ADD_FAILURE() << "asked about work not uploaded: " << SignOutDialog::pendingText(pending).toStdString();
        asked->reject();
    }
    ASSERT_TRUE(waitUntil([&] { return outcome->has_value(); }, 15000));
    EXPECT_TRUE(**outcome);
    EXPECT_FALSE(real->isSignedIn());
    EXPECT_FALSE(LogCapture::text().contains(QStringLiteral("not initialized"))) << LogCapture::text().toStdString();
}

} // namespace
