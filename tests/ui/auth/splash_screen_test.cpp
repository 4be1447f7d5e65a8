#include "auth_ui_fixture.h"

#include "screens/auth/login_screen.h"
#include "screens/auth/splash_screen.h"
#include "services/startup/boot_service.h"

#include <QGraphicsOpacityEffect>
#include <QTest>

using namespace orvanta;
using namespace orvanta::test;

namespace {

class SplashScreenTest : public AuthUiFixture
{
protected:
    void TearDown() override
    {
        // The splash goes first: a gate opened under a live splash would start a session
        // restore that outlives the provider.
        qDeleteAll(stack()->findChildren<SplashScreen *>());
        gate.complete();
        processEvents();
        AuthUiFixture::TearDown();
    }
    // A boot sequence of one step that runs until the gate opens.
    void startBoot()
    {
        hoardex::Completion g = gate;
        boot = std::make_unique<QCoro::Task<void>>(bootService.start([g](BootService &b) -> QCoro::Task<void> {
            auto step = b.step(QStringLiteral("Opening records"), [g]() -> QCoro::Task<void> { co_await g.done(); });
            co_await step;
        }));
    }
    QLabel *status() { return stack()->findChild<QLabel *>(QStringLiteral("splashStatus")); }

    hoardex::Completion gate;
    std::unique_ptr<QCoro::Task<void>> boot;
};

TEST(SplashStatusLine, LoadingAndTheStepLabelOrNothing)
{
    EXPECT_EQ(SplashScreen::statusLine(QStringLiteral("Opening records")), QStringLiteral("Loading Opening records…"));
    EXPECT_EQ(SplashScreen::statusLine(QString()), QString());
}

TEST_F(SplashScreenTest, StatusLineFadesInWithAStepAndStaysInvisibleWithout)
{
    navigation->showSplash(stack());
    processEvents();
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(status()->graphicsEffect());
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(status()->text().isEmpty());
    QTest::qWait(250);
    EXPECT_EQ(effect->opacity(), 0.0);

    startBoot();
    EXPECT_EQ(status()->text(), QStringLiteral("Loading Opening records…"));
    EXPECT_TRUE(waitUntil([&] { return effect->opacity() == 1.0; }));
}

TEST_F(SplashScreenTest, WaitsForTheBootSequenceThenOpensLoginWithoutASession)
{
    startBoot();
    QPointer<QWidget> splash = navigation->showSplash(stack());
    processEvents();
    EXPECT_EQ(status()->text(), QStringLiteral("Loading Opening records…"));
    EXPECT_EQ(static_cast<SplashScreen *>(splash.data())->statusOpacity(), 1.0);
    QTest::qWait(100);
    grab(splash, QStringLiteral("splash_screen"));
    EXPECT_EQ(stack()->currentWidget(), splash.data()); // still waiting for the boot signal
    EXPECT_EQ(backend.requests().size(), 0);

    gate.complete();
    ASSERT_TRUE(waitUntil([&] { return stack()->findChild<LoginScreen *>() != nullptr; }));
    EXPECT_EQ(stack()->currentWidget(), stack()->findChild<LoginScreen *>());
    EXPECT_TRUE(waitUntil([&] { return !splash; }));
    EXPECT_FALSE(auth->user());
}

TEST_F(SplashScreenTest, RestoredSessionOpensTheDashboardAndRunsTheHook)
{
    run(api.saveToken(backend.validToken()));
    int hookRuns = 0;
    sessionRestored = [&] { ++hookRuns; };
    startBoot();
    navigation->showSplash(stack());
    processEvents();
    gate.complete();
    ASSERT_TRUE(waitUntil([&] { return stack()->findChild<QWidget *>(QStringLiteral("testDashboard")) != nullptr; }));
    ASSERT_TRUE(auth->user());
    EXPECT_EQ(auth->user()->id, 42);
    EXPECT_EQ(hookRuns, 1);
}

TEST_F(SplashScreenTest, ClosedBeforeTheBootEndedDoesNothing)
{
    startBoot();
    QPointer<QWidget> splash = navigation->showSplash(stack());
    processEvents();
    delete splash.data();
    gate.complete();
    QTest::qWait(100);
    EXPECT_EQ(stack()->findChild<LoginScreen *>(), nullptr);
    EXPECT_EQ(stack()->count(), 0);
}

} // namespace
