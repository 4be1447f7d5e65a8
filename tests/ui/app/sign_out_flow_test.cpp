// Sign-in and sign-out with the real per-user set-up and sign-out steps against the local
// backend: the doctor's own stores open at sign-in, so a sign-out with nothing waiting for
// upload goes ahead without a question.

#include "ui/auth/auth_ui_fixture.h"

#include "app/composition.h"
#include "screens/auth/sign_out_dialog.h"
#include "services/config/encryption_key_manager.h"
#include "services/database/box_catalogue.h"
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
        // The real steps, as the program builds them.
        composition = std::make_unique<Composition>(Composition::Options{keychain, &prefs});
        real = &composition->auth();
    }
    void TearDown() override
    {
        // The sign-in's background refreshes (memories syncing with the backend) use the
        // composition's services: let them end first.
        EXPECT_TRUE(waitUntil([this] { return real->runningRefreshes() == 0; }, 15000));
        real = nullptr;
        composition.reset();
        AuthUiFixture::TearDown();
    }

    static QCoro::Task<void> signOut(AuthProvider *provider, QWidget *screen, std::shared_ptr<std::optional<bool>> out)
    {
        auto done = AuthNavigation::signOut(*provider, screen, {});
        *out = co_await done;
    }

    std::unique_ptr<Composition> composition;
    AuthProvider *real = nullptr;
};

TEST_F(SignOutFlowTest, NothingWaitingForUploadSignsOutWithoutAQuestion)
{
    ASSERT_TRUE(run(real->login(QStringLiteral("dr.rahman@example.com"), QStringLiteral("correct horse"))));
    const QString doctor = real->user()->idText();

    // The doctor's own patients box is open, not a shared one.
    ASSERT_TRUE(composition->patients().isInitialized());
    EXPECT_EQ(composition->patients().box()->name(),
              BoxCatalogue::nameFor(QString::fromLatin1(box_names::kPatients), doctor).toLower());
    const PendingUploads pending = run(real->pendingUploads());
    EXPECT_FALSE(pending.any()) << pending.total() << (pending.unknown ? " (unknown)" : "");

    QWidget screen;
    screen.show();
    auto outcome = std::make_shared<std::optional<bool>>();
    signOut(real, &screen, outcome);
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
