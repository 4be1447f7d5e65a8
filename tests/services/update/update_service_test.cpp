#include "services/update/update_service.h"

#include "providers/update_provider.h"
#include "services/config/env_config.h"
#include "services/config/preferences.h"
#include "support/backend/fake_backend_updates.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

using namespace orvanta;
using orvanta::test::FakeBackend;
using orvanta::test::FakeFailure;
using orvanta::test::FakeUpdatesState;
using orvanta::test::run;

namespace {

class UpdateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Preferences::useFileForTesting(dir.file(QStringLiteral("prefs.ini")));
        ASSERT_TRUE(backend.start());
        backend.install(orvanta::test::registerFakeBackendUpdates);
        EnvConfig::resetForTesting();
        EnvConfig::setRuntimeOverride(QStringLiteral("API_BASE_URL"), backend.origin());
        rebuild(deps());
    }
    void TearDown() override { EnvConfig::resetForTesting(); }
    // A run installed as 1.4.2 build 30, on the test's clock, downloading into its folder.
    UpdateService::Deps deps()
    {
        return UpdateService::Deps{.preferences = Preferences::instance(),
                                   .clock = [this] { return clock; },
                                   .installed = InstalledRelease{QStringLiteral("1.4.2"), 30},
                                   .downloadFolder = dir.path()};
    }
    // A fresh service (nothing remembered but what the preferences hold).
    void rebuild(UpdateService::Deps d) { service = std::make_unique<UpdateService>(std::move(d)); }
    UpdateService::Deps on(UpdatePlatform platform)
    {
        UpdateService::Deps d = deps();
        d.platform = platform;
        return d;
    }
    FakeUpdatesState &updates() { return backend.state<FakeUpdatesState>(); }
    void offer(const QString &version, int build)
    {
        updates().answer = orvanta::test::fakeReleaseAnswer(backend, version, build);
    }
    int checks() const { return backend.count("GET", QStringLiteral("/api/app/version")); }

    orvanta::test::TempDir dir;
    FakeBackend backend;
    QDateTime clock = QDateTime(QDate(2026, 3, 1), QTime(9, 0));
    std::unique_ptr<UpdateService> service;
};

TEST(UpdateVersionTest, ComparesThreeNumericPartsThenBuild)
{
    struct Case
    {
        const char *installed;
        int installedBuild;
        const char *offered;
        int offeredBuild;
        bool newer;
    };
    const Case cases[] = {
        {"1.4.2", 30, "1.4.10", 1, true},  // numeric, not text, comparison
        {"1.4.2", 30, "1.4.2", 31, true},
        {"1.4.2", 30, "1.4.2", 30, false},
        {"1.4.9", 1, "1.5", 1, true},       // a missing part counts as 0
        {"1.4.9", 5, "1.4.9.9", 5, false},  // parts after the third are ignored
        {"2.0.0", 1, "1.9.9", 99, false},
        {"1.x.0", 1, "1.0.0", 2, true},     // an unreadable part is 0
    };
    for (const Case &c : cases)
        EXPECT_EQ(UpdateService::isNewerRelease(QString::fromLatin1(c.installed), c.installedBuild,
                                                QString::fromLatin1(c.offered), c.offeredBuild),
                  c.newer)
            << c.installed << " -> " << c.offered;
}

TEST(UpdateVersionTest, BuildNumberReadsIntegersOnly)
{
    const auto parse = [](const char *json) {
        return AppUpdateInfo::parseBuildNumber(QJsonDocument::fromJson(QByteArray("[") + json + "]").array().at(0));
    };
    EXPECT_EQ(parse("41"), 41);
    EXPECT_EQ(parse("\"41\""), 41);
    EXPECT_EQ(parse("\"abc\""), 1);
    // Qt's JSON model keeps no difference between 12 and 12.0; a fraction is no build number.
    EXPECT_EQ(parse("12.5"), 1);
    EXPECT_EQ(parse("null"), 1);
    EXPECT_EQ(parse("true"), 1);
}

TEST(UpdateVersionTest, InfoFromJsonRefusesWrongKinds)
{
    const QJsonObject good{{"version", "2.3.0"}, {"build_number", 41}, {"download_url", "https://x/y.exe"},
                           {"installer_sha256", "AB"}};
    const AppUpdateInfo info = AppUpdateInfo::fromJson(good);
    EXPECT_EQ(info.displayLabel(), QStringLiteral("v2.3.0 (build 41)"));
    EXPECT_FALSE(info.isCritical);
    EXPECT_EQ(info.installerSha256, QStringLiteral("AB"));
    QJsonObject bad = good;
    bad.insert(QStringLiteral("file_size"), 85);
    EXPECT_THROW(AppUpdateInfo::fromJson(bad), std::exception);
    EXPECT_EQ(UpdateService::installerFilename(QStringLiteral("2.3.0"), 41), QStringLiteral("Orvanta_Core_Setup_v2.3.0_b41.exe"));
}

TEST_F(UpdateTest, CheckRunsAtMostEverySixHoursUnlessForced)
{
    EXPECT_TRUE(service->shouldCheck(false)); // never checked
    offer(QStringLiteral("1.5.0"), 1);
    UpdateProvider provider({*service});
    run(provider.checkForUpdates());
    ASSERT_TRUE(provider.latestUpdate());
    EXPECT_EQ(checks(), 1);

    struct Step
    {
        int minutesLater;
        bool force;
        int checksAfter;
    };
    // Each step sets the clock relative to the one successful check at 09:00.
    for (const Step s : {Step{120, false, 1}, Step{360, false, 1}, Step{120, true, 2}}) {
        clock = QDateTime(QDate(2026, 3, 1), QTime(9, 0)).addSecs(s.minutesLater * 60);
        if (s.force)
            run(provider.checkForUpdates(true));
        else
            run(provider.checkForUpdates());
        EXPECT_EQ(checks(), s.checksAfter) << s.minutesLater << " min, force " << s.force;
    }
    // The forced check at 11:00 moved the last check; six hours and a second after it: due.
    clock = QDateTime(QDate(2026, 3, 1), QTime(17, 0, 1));
    run(provider.checkForUpdates());
    EXPECT_EQ(checks(), 3);

    // The time survives a restart through the preference.
    UpdateService::Deps later = deps();
    later.clock = [this] { return clock.addSecs(60); };
    UpdateService restarted(later);
    run(restarted.loadLastCheckTime());
    ASSERT_TRUE(restarted.lastCheckTime());
    EXPECT_FALSE(restarted.shouldCheck(false));
}

TEST_F(UpdateTest, AutoUpdateSwitchOffStopsOnlyUnforcedChecks)
{
    EnvConfig::setRuntimeOverride(QStringLiteral("ENABLE_AUTO_UPDATE"), QStringLiteral("false"));
    offer(QStringLiteral("1.5.0"), 1);
    UpdateProvider provider({*service});
    run(provider.checkForUpdates());
    EXPECT_EQ(checks(), 0);
    run(provider.checkForUpdates(true));
    EXPECT_EQ(checks(), 1);
    EXPECT_TRUE(provider.latestUpdate());
}

TEST_F(UpdateTest, RequestCarriesOnlyThePlatformAndInstalledRelease)
{
    EnvConfig::setRuntimeOverride(QStringLiteral("UPDATE_CHECK_URL"),
                                  backend.origin() + QStringLiteral("/api/app/version?channel=beta&platform=x"));
    rebuild(on(UpdatePlatform::linux));
    offer(QStringLiteral("1.4.2"), 30);
    EXPECT_FALSE(run(service->fetchLatestUpdate()));
    const auto req = backend.requests().last();
    EXPECT_EQ(req.query.query(QUrl::FullyDecoded),
              QStringLiteral("platform=linux&current_version=1.4.2&current_build_number=30"));
}

TEST_F(UpdateTest, AnswersDecideTheOffer)
{
    struct Case
    {
        const char *name;
        QJsonObject answer;
        bool offered;
    };
    const QString url = backend.origin() + QStringLiteral("/downloads/setup.exe");
    const Case cases[] = {
        {"newer", {{"success", true}, {"version", "1.4.10"}, {"build_number", 1}, {"download_url", url}}, true},
        {"not newer", {{"success", true}, {"version", "1.4.2"}, {"build_number", 30}, {"download_url", url}}, false},
        {"flag false wins", {{"success", true}, {"version", "9.0.0"}, {"update_available", false}, {"download_url", url}}, false},
        {"flag true wins", {{"success", true}, {"version", "1.0.0"}, {"update_available", true}, {"download_url", url}}, true},
        {"no version", {{"success", true}, {"version", ""}}, false},
    };
    for (const Case &c : cases) {
        updates().answer = c.answer;
        EXPECT_EQ(run(service->fetchLatestUpdate()).has_value(), c.offered) << c.name;
    }
}

TEST_F(UpdateTest, FailedChecksKeepTheOfferAndTheLastCheckTime)
{
    struct Case
    {
        QJsonObject answer;
        int status;
        QString error;
    };
    const Case cases[] = {
        {{{"success", false}}, 0, QStringLiteral("Exception: Update check failed")},
        {{{"success", false}, {"message", "Maintenance"}}, 0, QStringLiteral("Exception: Maintenance")},
        {{{"success", true}}, 503, QStringLiteral("Exception: Update check failed (503)")},
        {{{"success", true}, {"version", "2.0.0"}}, 0, QStringLiteral("Exception: Server returned no download URL")},
    };
    for (const Case &c : cases) {
        rebuild(deps());
        updates().answer = c.answer;
        if (c.status)
            backend.failNext("GET", QStringLiteral("/api/app/version"), FakeFailure::withStatus(c.status));
        UpdateProvider provider({*service});
        run(provider.checkForUpdates());
        EXPECT_EQ(provider.errorText(), c.error);
        EXPECT_FALSE(provider.isChecking());
        if (!c.error.contains(QStringLiteral("download URL"))) {
            EXPECT_FALSE(service->lastCheckTime()) << c.error.toStdString();
        }
    }

    // An offer survives a failed check; a forced check that finds nothing withdraws it.
    offer(QStringLiteral("1.5.0"), 1);
    UpdateProvider provider({*service});
    run(provider.checkForUpdates(true));
    ASSERT_TRUE(provider.latestUpdate());
    backend.failNext("GET", QStringLiteral("/api/app/version"), FakeFailure::withStatus(500));
    run(provider.checkForUpdates(true));
    EXPECT_TRUE(provider.latestUpdate());
    offer(QStringLiteral("1.4.2"), 30);
    run(provider.checkForUpdates());
    EXPECT_TRUE(provider.latestUpdate()) << "an unforced check that finds nothing keeps the offer";
    run(provider.checkForUpdates(true));
    EXPECT_FALSE(provider.latestUpdate());
}

// 0.0.0.0 reaches this machine's backend but is no loopback address: it stands for any host
// over plain http.
QString plainHttpOrigin(const FakeBackend &backend)
{
    QUrl url(backend.origin());
    url.setHost(QStringLiteral("0.0.0.0"));
    return url.toString();
}

TEST_F(UpdateTest, OnlySecureAddressesAndPlainVersionTextsAreUsed)
{
    const QString plain = plainHttpOrigin(backend);
    const auto refusal = [](QCoro::Task<std::optional<AppUpdateInfo>> task) -> QString {
        try {
            run(std::move(task));
        } catch (const UpdateError &e) {
            return e.textForm();
        }
        return {};
    };

    EnvConfig::setRuntimeOverride(QStringLiteral("UPDATE_CHECK_URL"), plain + QStringLiteral("/api/app/version"));
    offer(QStringLiteral("1.5.0"), 1);
    EXPECT_EQ(refusal(service->fetchLatestUpdate()),
              QStringLiteral("Exception: The update check address is not secure; it must begin with https"));
    EXPECT_EQ(checks(), 0) << "nothing is sent to such an address";
    EnvConfig::setRuntimeOverride(QStringLiteral("UPDATE_CHECK_URL"), std::nullopt);

    updates().answer.insert(QStringLiteral("download_url"), QString(plain + QStringLiteral("/downloads/setup.exe")));
    EXPECT_EQ(refusal(service->fetchLatestUpdate()),
              QStringLiteral("Exception: The download address is not secure; it must begin with https"));
    offer(QStringLiteral("../../../.config/autostart/x"), 1);
    updates().answer.insert(QStringLiteral("update_available"), true);
    EXPECT_EQ(refusal(service->fetchLatestUpdate()),
              QStringLiteral("Exception: Server returned an unusable version text"));

    for (const char *bad : {"../x", "1.0/../../x", "", "1.0 beta", "..", "-1"})
        EXPECT_FALSE(UpdateService::isSafeVersionText(QString::fromLatin1(bad))) << bad;
    for (const char *good : {"1.4.10", "2.0.0-rc.1", "2.0.0+41"})
        EXPECT_TRUE(UpdateService::isSafeVersionText(QString::fromLatin1(good))) << good;

    const auto downloadRefusal = [this](QString url, QString version) -> QString {
        try {
            run(service->downloadInstaller(url, version, 7, {}));
        } catch (const UpdateError &e) {
            return e.textForm();
        }
        return {};
    };
    updates().installer = QByteArray(100, 'x');
    EXPECT_EQ(downloadRefusal(plain + QStringLiteral("/downloads/setup.exe"), QStringLiteral("1.5.0")),
              QStringLiteral("Exception: The download address is not secure; it must begin with https"));
    EXPECT_EQ(downloadRefusal(backend.origin() + QStringLiteral("/downloads/setup.exe"), QStringLiteral("../../x")),
              QStringLiteral("Exception: Server returned an unusable version text"));
    EXPECT_EQ(backend.count("GET", QStringLiteral("/downloads/setup.exe")), 0);
}

TEST_F(UpdateTest, ChipFollowsOfferDismissalAndDownload)
{
    offer(QStringLiteral("1.5.0"), 1);
    UpdateProvider provider({*service});
    int notes = 0;
    QObject::connect(&provider, &UpdateProvider::changed, &provider, [&] { ++notes; });
    run(provider.checkForUpdates());
    EXPECT_TRUE(provider.showBottomChip());
    notes = 0;
    provider.dismissChip();
    provider.dismissChip();
    EXPECT_EQ(notes, 1);
    EXPECT_FALSE(provider.showBottomChip());
    run(provider.checkForUpdates(true));
    EXPECT_TRUE(provider.showBottomChip()) << "a check that finds a release shows the chip again";
}

// --- installer download and verification --------------------------------------------------

class InstallerTest : public UpdateTest
{
protected:
    void serve(const QByteArray &bytes, std::optional<QString> digest)
    {
        updates().installer = bytes;
        offer(QStringLiteral("1.5.0"), 7);
        if (digest)
            updates().answer.insert(QStringLiteral("installer_sha256"), *digest);
    }
    QString installerPath() const
    {
        return dir.file(UpdateService::installerFilename(QStringLiteral("1.5.0"), 7));
    }
    static QString sha(const QByteArray &b)
    {
        return QString::fromLatin1(QCryptographicHash::hash(b, QCryptographicHash::Sha256).toHex());
    }
};

TEST_F(InstallerTest, DownloadReportsProgressAndReplacesAnEarlierFile)
{
    const QByteArray bytes(300000, 'x');
    serve(bytes, sha(bytes));
    QFile old(installerPath());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("stale stale stale stale stale stale");
    old.close();
    QList<double> progress;
    const QString path = run(service->downloadInstaller(backend.origin() + QStringLiteral("/downloads/setup.exe"),
                                                        QStringLiteral("1.5.0"), 7, [&](double f) { progress << f; }));
    EXPECT_EQ(path, installerPath());
    EXPECT_EQ(UpdateService::sha256OfFile(path), sha(bytes));
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_DOUBLE_EQ(progress.last(), 1.0);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
}

TEST_F(InstallerTest, DownloadGoesToTheUsersOwnCacheFolder)
{
    const QString cacheRoot = dir.file(QStringLiteral("cache"));
    const QByteArray previous = qgetenv("XDG_CACHE_HOME");
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cacheRoot));
    UpdateService::Deps d = deps();
    d.downloadFolder.reset();
    rebuild(d);
    const QByteArray bytes(1000, 'c');
    serve(bytes, sha(bytes));
    const QString path = run(service->downloadInstaller(backend.origin() + QStringLiteral("/downloads/setup.exe"),
                                                        QStringLiteral("1.5.0"), 7, {}));
    qputenv("XDG_CACHE_HOME", previous);
    EXPECT_TRUE(path.startsWith(cacheRoot + QLatin1Char('/'))) << path.toStdString();
    EXPECT_EQ(QFileInfo(path).fileName(), UpdateService::installerFilename(QStringLiteral("1.5.0"), 7));
    struct stat st
    {};
    ASSERT_EQ(::stat(QFile::encodeName(QFileInfo(path).path()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u) << "nobody else may swap the file before its check";
}

TEST_F(InstallerTest, DownloadFailuresHaveTheirTexts)
{
    serve({}, std::nullopt);
    try {
        run(service->downloadInstaller(backend.origin() + QStringLiteral("/downloads/setup.exe"),
                                       QStringLiteral("1.5.0"), 7, {}));
        ADD_FAILURE() << "an empty download was accepted";
    } catch (const UpdateError &e) {
        EXPECT_EQ(e.textForm(), QStringLiteral("Exception: Downloaded installer is empty"));
    }
    try {
        run(service->downloadInstaller(backend.origin() + QStringLiteral("/downloads/other.exe"),
                                       QStringLiteral("1.5.0"), 7, {}));
        ADD_FAILURE() << "a 404 was accepted";
    } catch (const UpdateError &e) {
        EXPECT_EQ(e.textForm(), QStringLiteral("Exception: Download failed (404)"));
    }
}

TEST_F(InstallerTest, OnlyAVerifiedInstallerReachesTheLaunchStep)
{
    const QByteArray genuine(50000, 'g');
    QByteArray tampered = genuine;
    tampered[1234] = 'X';
    struct Case
    {
        const char *name;
        QByteArray served;
        std::optional<QString> digest;
        bool verified;
    };
    const Case cases[] = {
        {"tampered download", tampered, sha(genuine), false},
        {"no digest in the release", genuine, std::nullopt, false},
        {"genuine, digest in capitals", genuine, sha(genuine).toUpper(), true},
    };
    rebuild(on(UpdatePlatform::windows));
    for (const Case &c : cases) {
        serve(c.served, c.digest);
        UpdateProvider provider({*service});
        run(provider.checkForUpdates(true));
        ASSERT_TRUE(provider.latestUpdate()) << c.name;
        const std::optional<QString> error = run(provider.downloadAndInstall());
        EXPECT_FALSE(provider.isDownloading());
        EXPECT_TRUE(provider.latestUpdate()) << "the offer survives";
        if (c.verified) {
            // Verified, so the launch step ran: the served bytes are no program, so it fails to
            // start, but with the launch error rather than a checksum error.
            ASSERT_TRUE(error) << c.name;
            EXPECT_EQ(*error, QStringLiteral("Exception: Could not start the installer")) << c.name;
            EXPECT_TRUE(QFile::exists(installerPath()));
        } else {
            ASSERT_TRUE(error) << c.name;
            EXPECT_TRUE(error->contains(QStringLiteral("checksum"))) << error->toStdString();
            EXPECT_FALSE(QFile::exists(installerPath())) << c.name << ": an unverified file must not stay";
        }
        EXPECT_EQ(provider.errorText(), error);
    }
}

TEST_F(InstallerTest, LaunchIsRefusedWhereTheInstallerCannotRun)
{
    rebuild(on(UpdatePlatform::linux));
    EXPECT_FALSE(service->canLaunchInstaller());
    const QByteArray bytes(1000, 'a');
    serve(bytes, sha(bytes));
    UpdateProvider provider({*service});
    run(provider.checkForUpdates(true));
    const auto error = run(provider.downloadAndInstall());
    EXPECT_EQ(error, QStringLiteral("Unsupported operation: In-app installer launch is only supported on Windows"));
}

} // namespace
