#include "widgets/update/update_dialogs.h"

#include "providers/update_provider.h"
#include "services/config/env_config.h"
#include "services/config/preferences.h"
#include "services/update/update_service.h"
#include "support/backend/fake_backend_updates.h"
#include "support/test_support.h"
#include "widgets/common/unified_dialog.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

using namespace orvanta;
using orvanta::test::FakeBackend;
using orvanta::test::FakeFailure;
using orvanta::test::FakeUpdatesState;
using orvanta::test::run;
using orvanta::test::waitUntil;

namespace {

class UpdateDialogsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Preferences::useFileForTesting(dir.file(QStringLiteral("prefs.ini")));
        ASSERT_TRUE(backend.start());
        backend.install(orvanta::test::registerFakeBackendUpdates);
        EnvConfig::resetForTesting();
        EnvConfig::setRuntimeOverride(QStringLiteral("API_BASE_URL"), backend.origin());
        on(std::nullopt);
        window.resize(1280, 800);
        window.show();
    }
    void TearDown() override
    {
        for (auto *d : window.findChildren<UnifiedProDialog *>())
            delete d;
        EnvConfig::resetForTesting();
    }
    // The offer as this platform (none: this machine) sees it, installed as 1.4.2 build 30.
    void on(std::optional<UpdatePlatform> platform)
    {
        service = std::make_unique<UpdateService>(
            UpdateService::Deps{.preferences = Preferences::instance(),
                                .platform = platform,
                                .installed = InstalledRelease{QStringLiteral("1.4.2"), 30},
                                .downloadFolder = dir.path()});
        provider = std::make_unique<UpdateProvider>(UpdateProvider::Deps{*service});
    }
    // Web addresses and failures are collected instead of opened and shown.
    UpdateDialogs::Effects effects()
    {
        UpdateDialogs::Effects fx;
        fx.openUrl = [this](const QUrl &u) {
            opened << u;
            return true;
        };
        fx.showFailure = [this](QWidget *, const QString &t) { messages << t; };
        return fx;
    }
    UnifiedProDialog *visibleDialog()
    {
        UnifiedProDialog *found = nullptr;
        waitUntil([&] {
            for (auto *d : window.findChildren<UnifiedProDialog *>())
                if (d->isVisible())
                    found = d;
            return found != nullptr;
        });
        return found;
    }
    void offer(QJsonObject extra = {})
    {
        QJsonObject a = orvanta::test::fakeReleaseAnswer(backend, QStringLiteral("2.3.0"), 41);
        for (auto it = extra.begin(); it != extra.end(); ++it)
            a.insert(it.key(), it.value());
        backend.state<FakeUpdatesState>().answer = a;
    }
    static void waitGone(UnifiedProDialog *d)
    {
        QPointer<UnifiedProDialog> p(d);
        EXPECT_TRUE(waitUntil([p] { return !p || !p->isVisible(); }));
        orvanta::test::processEvents();
    }
    template<typename W>
    W *part(UnifiedProDialog *d, const char *name)
    {
        return d->findChild<W *>(QString::fromLatin1(name));
    }

    orvanta::test::TempDir dir;
    FakeBackend backend;
    QMainWindow window;
    std::unique_ptr<UpdateService> service;
    std::unique_ptr<UpdateProvider> provider;
    QList<QUrl> opened;
    QStringList messages;
};

TEST_F(UpdateDialogsTest, LinuxOffersTheDownloadPageInsteadOfAnInstaller)
{
    on(UpdatePlatform::linux);
    offer();
    run(UpdateDialogs::showUpdateDialog(*provider, &window, false, effects()));
    UnifiedProDialog *d = visibleDialog();
    ASSERT_TRUE(d);
    EXPECT_EQ(part<QLabel>(d, "unifiedProDialogTitle")->text(), QStringLiteral("Update available"));
    EXPECT_EQ(part<QLabel>(d, "updateCurrentReleaseValue")->text(), QStringLiteral("v1.4.2 (build 30)"));
    EXPECT_EQ(part<QLabel>(d, "updateLatestReleaseValue")->text(), QStringLiteral("v2.3.0 (build 41)"));
    EXPECT_EQ(part<QLabel>(d, "updateDownloadSizeValue")->text(), QStringLiteral("85 MB"));
    EXPECT_EQ(part<QLabel>(d, "updateMessage")->text(), QStringLiteral("A new version of Orvanta is available."));
    EXPECT_TRUE(part<QWidget>(d, "updateReleaseNotes"));
    auto *install = part<QPushButton>(d, "updateInstallButton");
    EXPECT_EQ(install->text(), QStringLiteral("Open download page"));
    QTest::qWait(300);
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    d->grab().save(folder + QStringLiteral("/update_dialog.png"));

    QTest::mouseClick(install, Qt::LeftButton);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first(), QUrl(backend.origin() + QStringLiteral("/downloads/setup.exe")));
    EXPECT_EQ(backend.count("GET", QStringLiteral("/downloads/{file}")), 0) << "nothing is downloaded";
    EXPECT_FALSE(provider->isDownloading());
}

TEST_F(UpdateDialogsTest, WindowsDownloadsVerifiesAndReportsATamperedInstaller)
{
    on(UpdatePlatform::windows);
    backend.state<FakeUpdatesState>().installer = QByteArray(4096, 't');
    offer({{QStringLiteral("installer_sha256"), QString(64, QLatin1Char('0'))}});
    run(UpdateDialogs::showUpdateDialog(*provider, &window, false, effects()));
    UnifiedProDialog *d = visibleDialog();
    ASSERT_TRUE(d);
    auto *install = part<QPushButton>(d, "updateInstallButton");
    EXPECT_EQ(install->text(), QStringLiteral("Install update"));
    QTest::mouseClick(install, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !messages.isEmpty(); }));
    EXPECT_TRUE(messages.first().startsWith(QStringLiteral("Update failed: Exception: Installer checksum does not match")))
        << messages.first().toStdString();
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_FALSE(QFile::exists(dir.file(UpdateService::installerFilename(QStringLiteral("2.3.0"), 41))));
    EXPECT_TRUE(provider->latestUpdate());
}

TEST_F(UpdateDialogsTest, CriticalReleaseHasNoLaterAndIgnoresTheBackdrop)
{
    offer({{QStringLiteral("is_critical"), true}, {QStringLiteral("release_notes"), QString()}});
    QJsonObject &a = backend.state<FakeUpdatesState>().answer;
    a.remove(QStringLiteral("file_size"));
    run(UpdateDialogs::showUpdateDialog(*provider, &window, false, effects()));
    UnifiedProDialog *d = visibleDialog();
    ASSERT_TRUE(d);
    EXPECT_FALSE(part<QPushButton>(d, "updateLaterButton"));
    EXPECT_FALSE(part<QLabel>(d, "updateDownloadSizeValue"));
    EXPECT_FALSE(part<QWidget>(d, "updateReleaseNotes"));
    EXPECT_EQ(part<QLabel>(d, "updateMessage")->text(), QStringLiteral("A critical update is available. Please update now."));
    QTest::mouseClick(d->barrier(), Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_TRUE(d->isVisible());
}

TEST_F(UpdateDialogsTest, ForcedCheckShowsUpToDateOrCheckFailed)
{
    // A stale offer from an earlier check.
    offer();
    run(provider->checkForUpdates(true));
    ASSERT_TRUE(provider->latestUpdate());

    backend.state<FakeUpdatesState>().answer = orvanta::test::fakeReleaseAnswer(backend, QStringLiteral("1.4.2"), 30);
    run(UpdateDialogs::showUpdateDialog(*provider, &window, true, effects()));
    UnifiedProDialog *d = visibleDialog();
    ASSERT_TRUE(d);
    EXPECT_EQ(part<QLabel>(d, "unifiedProDialogTitle")->text(), QStringLiteral("You're up to date"));
    EXPECT_EQ(part<QLabel>(d, "unifiedProDialogMessage")->text(),
              QStringLiteral("You are running the latest release (v1.4.2, build 30)."));
    EXPECT_FALSE(provider->latestUpdate()) << "the stale offer is withdrawn";
    QTest::mouseClick(part<QPushButton>(d, "unifiedProDialogPrimaryButton"), Qt::LeftButton);
    waitGone(d);

    // Unreachable: every connection dropped (the HTTP client retries a dropped GET once).
    backend.failNext("GET", QStringLiteral("/api/app/version"), FakeFailure::dropped(), -1);
    run(UpdateDialogs::showUpdateDialog(*provider, &window, true, effects()));
    d = visibleDialog();
    ASSERT_TRUE(d);
    EXPECT_EQ(part<QLabel>(d, "unifiedProDialogTitle")->text(), QStringLiteral("Update check failed"));

    backend.clearFailures();
    // Unforced with nothing on offer: nothing is shown.
    QTest::mouseClick(part<QPushButton>(d, "unifiedProDialogPrimaryButton"), Qt::LeftButton);
    waitGone(d);
    run(UpdateDialogs::showUpdateDialog(*provider, &window, false, effects()));
    orvanta::test::processEvents();
    for (auto *w : window.findChildren<UnifiedProDialog *>())
        EXPECT_FALSE(w->isVisible());
}

TEST(UpdateDialogsProgressTest, PercentIsRoundedAndLimited)
{
    EXPECT_EQ(UpdateDialogs::progressText(0), QStringLiteral("0% downloaded"));
    EXPECT_EQ(UpdateDialogs::progressText(0.426), QStringLiteral("43% downloaded"));
    EXPECT_EQ(UpdateDialogs::progressText(1.07), QStringLiteral("100% downloaded"));
}

} // namespace
