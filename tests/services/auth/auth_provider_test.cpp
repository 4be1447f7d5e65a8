// The sign-in state holder against the fake backend on 127.0.0.1: password sign-in, the
// offline fall-back, the restore at start, the 401 drop and sign-out.
#include "hoardex/hoardex.h"
#include "services/api/api_service.h"
#include "services/auth/auth_provider.h"
#include "services/auth/sign_in_steps.h"
#include "services/clinical/tab_order_service.h"
#include "services/auth/auth_v2_service.h"
#include "services/auth/session_audit_service.h"
#include "services/auth/offline_auth_service.h"
#include "services/config/app_folders.h"
#include "services/config/encryption_key_manager.h"
#include "services/config/env_config.h"
#include "services/config/user_data_isolation_service.h"
#include "services/database/box_catalogue.h"
#include "services/config/preferences.h"
#include "services/config/secure_key_store.h"
#include "services/database/safe_hoardex.h"
#include "services/session/doctor_session_holder.h"
#include "services/sync/connectivity_service.h"
#include "services/sync/online_mode_service.h"
#include "services/sync/patient_conflict_store.h"
#include "services/sync/sync_poke_service.h"
#include "services/sync/sync_service.h"
#include "support/test_api.h"
#include "support/backend/fake_backend.h"
#include "support/backend/fake_backend_api2.h"
#include "support/log_capture.h"
#include "support/service_graph.h"
#include "support/test_support.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::test;

namespace {

const QString kEmail = QStringLiteral("dr.rahman@example.com");
const QString kPassword = QStringLiteral("correct horse");
const QString kToken = QStringLiteral("tok-secret-9e41b7");

// Counts the emissions of one signal while it lives.
struct SignalCount
{
    template<typename Signal>
    SignalCount(AuthProvider *sender, Signal signal)
    {
        QObject::connect(sender, signal, &context, [this] { ++n; });
    }
    int count() const { return n; }
    QObject context;
    int n = 0;
};

class AuthProviderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        backend = std::make_unique<FakeBackend>();
        ASSERT_TRUE(backend->start());
        backend->setValidToken(kToken);
        backend->install(registerFakeBackendAuth);
        EnvConfig::resetForTesting();
        EnvConfig::setRuntimeOverride(QStringLiteral("API_BASE_URL"), backend->origin());
        AppFolders::setRootForTesting(dir.path());
        Preferences::useFileForTesting(dir.file(QStringLiteral("prefs.ini")));
        keychain = std::make_shared<InMemoryKeyStore>();
        newRun();
    }
    void TearDown() override
    {
        provider.reset();
        graph.reset();
        EnvConfig::resetForTesting();
        AppFolders::setRootForTesting(QString());
    }

    // A fresh application run over the same folder: the REST client's memory forgotten, the
    // services built again, a new provider whose outside steps are recorded (the master key
    // and the other doctors' data are the program's own steps).
    void newRun()
    {
        provider.reset();
        graph.reset();
        ApiService::Timing timing = quickApiTiming();
        timing.loginTimeout = std::chrono::seconds(2);
        timing.checkTimeout = std::chrono::seconds(2);
        graph = std::make_unique<ServiceGraph>(ServiceGraph::Options{.folder = AppFolders::applicationSupport(),
                                                                     .keychain = *keychain,
                                                                     .prefs = Preferences::instance(),
                                                                     .clock = [this] { return now; },
                                                                     .apiTiming = timing});
        AuthProvider::Hooks hooks;
        hooks.perUserSetup = [this](QString id) -> QCoro::Task<void> {
            setUpFor << id;
            co_return;
        };
        hooks.stopSync = [this]() -> QCoro::Task<void> {
            ++syncStops;
            co_return;
        };
        hooks.countPendingUploads = [this]() -> QCoro::Task<PendingUploads> { co_return pending; };
        hooks.clearUserData = [this]() -> QCoro::Task<void> {
            ++dataClears;
            co_return;
        };
        hooks.clearCurrentUser = [this]() -> QCoro::Task<void> {
            ++currentUserClears;
            co_return;
        };
        hooks.wipeMasterKey = [this]() -> QCoro::Task<void> {
            ++keyWipes;
            co_return;
        };
        hooks.prepareMasterKey = [steps = &graph->steps]() { return steps->prepareMasterKey(); };
        hooks.otherDoctorsDataOnDisk
            = [steps = &graph->steps](QString id) { return steps->otherDoctorsDataOnDisk(id); };
        recorded = hooks;
        provider = std::make_unique<AuthProvider>(AuthProvider::Deps{graph->doctor, graph->offline, graph->api, hooks});
    }
    void stopBackend() { backend.reset(); }
    bool signIn(const QString &identifier = kEmail, const QString &password = kPassword)
    {
        return run(provider->login(identifier, password));
    }
    // Lets started-without-waiting work finish.
    static void settle(int ms = 200)
    {
        QDeadlineTimer deadline(ms);
        while (!deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }

    LogCapture log;
    TempDir dir;
    std::unique_ptr<FakeBackend> backend;
    std::shared_ptr<InMemoryKeyStore> keychain;
    std::unique_ptr<ServiceGraph> graph;
    // The hooks of the provider newRun made.
    AuthProvider::Hooks recorded;
    std::unique_ptr<AuthProvider> provider;
    QDateTime now = QDateTime(QDate(2026, 3, 1), QTime(9, 0));
    QStringList setUpFor;
    int syncStops = 0;
    int dataClears = 0;
    int currentUserClears = 0;
    int keyWipes = 0;
    PendingUploads pending;
};

TEST_F(AuthProviderTest, OnlineSignInSetsUpTheDoctor)
{
    SignalCount changed(provider.get(), &AuthProvider::changed);
    EXPECT_TRUE(signIn());
    ASSERT_TRUE(provider->user());
    EXPECT_EQ(provider->user()->id, 42);
    EXPECT_EQ(provider->user()->name, QStringLiteral("Dr. Rahman"));
    EXPECT_FALSE(provider->isLoading());
    EXPECT_FALSE(provider->errorCode().has_value());
    EXPECT_FALSE(provider->daysSinceOnline().has_value());
    EXPECT_EQ(provider->maxSessions(), 3);
    EXPECT_EQ(setUpFor, QStringList{QStringLiteral("42")});
    EXPECT_GE(changed.count(), 2); // busy, then done
    EXPECT_EQ(keychain->entries.value(QStringLiteral("auth_token")), kToken);
}

TEST_F(AuthProviderTest, WrongPasswordOnlineIsTheBackendsRefusal)
{
    EXPECT_FALSE(signIn(kEmail, QStringLiteral("wrong")));
    EXPECT_FALSE(provider->user());
    EXPECT_EQ(provider->errorCode(), QStringLiteral("INVALID_CREDENTIALS"));
    EXPECT_FALSE(provider->isLoading());
}

TEST_F(AuthProviderTest, OfflineSignInAfterOneOnlineSignInAndItsLimits)
{
    ASSERT_TRUE(signIn());
    run(provider->logout());
    stopBackend();
    newRun();

    // Backend gone: the cached credential signs in, counting days from the online sign-in.
    now = now.addDays(2);
    EXPECT_TRUE(signIn());
    ASSERT_TRUE(provider->user());
    EXPECT_EQ(provider->user()->id, 42);
    EXPECT_EQ(provider->daysSinceOnline(), 2);
    EXPECT_FALSE(provider->errorCode().has_value());
    EXPECT_EQ(keychain->entries.value(QStringLiteral("auth_token")), kToken) << "later calls carry the cached token";

    // A wrong password: the network error stays on screen.
    newRun();
    EXPECT_FALSE(signIn(kEmail, QStringLiteral("correct horse!")));
    EXPECT_FALSE(provider->user());
    EXPECT_EQ(provider->errorCode(), QStringLiteral("NETWORK_ERROR"));
    EXPECT_TRUE(provider->errorMessage().has_value());

    // A user name never reaches the cache, which is keyed by the profile's e-mail.
    EXPECT_FALSE(signIn(QStringLiteral("rahman"), kPassword));

    // The count limit: 101 offline sign-ins per online sign-in (one used above).
    for (int i = 2; i <= 101; ++i)
        ASSERT_TRUE(signIn()) << i;
    EXPECT_FALSE(signIn());
    EXPECT_EQ(provider->errorCode(), QStringLiteral("NETWORK_ERROR"));
}

TEST_F(AuthProviderTest, OfflineSignInRefusedAfterTheTimeLimit)
{
    ASSERT_TRUE(signIn());
    stopBackend();
    newRun();
    now = now.addDays(31);
    EXPECT_FALSE(signIn());
    EXPECT_FALSE(provider->user());
    now = now.addDays(-1);
    EXPECT_TRUE(signIn());
}

TEST_F(AuthProviderTest, RestoreAtStartOnlineAndOffline)
{
    ASSERT_TRUE(signIn());
    newRun();
    EXPECT_TRUE(run(provider->initialize()));
    EXPECT_EQ(provider->user()->id, 42);
    EXPECT_FALSE(provider->isLoading());

    // Backend unreachable: the cached user comes back without a password.
    stopBackend();
    newRun();
    EXPECT_TRUE(run(provider->initialize()));
    EXPECT_EQ(provider->user()->id, 42);
    EXPECT_EQ(setUpFor.last(), QStringLiteral("42"));
}

// Two doctors on one machine: A's token was refused earlier, B signed in later and left his
// token behind. A signing in offline, and the restore after him, must never lend A B's token.
TEST_F(AuthProviderTest, OfflineSignInLendsOnlyTheDoctorsOwnToken)
{
    ASSERT_TRUE(signIn());
    run(provider->offlineAuth().forgetToken(kToken));
    now = now.addSecs(60);
    const QJsonObject other{{"id", 77}, {"email", "dr.other@example.com"}, {"name", "Dr. Other"}};
    run(provider->offlineAuth().cacheCredentials(QStringLiteral("dr.other@example.com"), QStringLiteral("pw-other"),
                                                 QStringLiteral("tok-other-5d2e"), other));
    keychain->entries.insert(QString::fromLatin1(ApiService::kTokenKey), QStringLiteral("tok-other-5d2e"));
    run(provider->offlineAuth().markSignedOut()); // B signed out

    newRun();
    stopBackend();
    now = now.addSecs(60);
    ASSERT_TRUE(signIn()) << "A signs in offline";
    EXPECT_EQ(provider->user()->email, kEmail);
    EXPECT_EQ(run(graph->api.getToken()), std::nullopt);
    EXPECT_FALSE(keychain->entries.contains(QString::fromLatin1(ApiService::kTokenKey)));
    EXPECT_TRUE(run(provider->offlineAuth().isSignedOutMarked())) << "a token-less offline sign-in keeps the mark";

    // The mark is gone once B's own offline sign-in brings his token back; A's next restore
    // then finds A (the last sign-in) and still no token.
    newRun();
    ASSERT_TRUE(signIn(QStringLiteral("dr.other@example.com"), QStringLiteral("pw-other")));
    EXPECT_EQ(run(graph->api.getToken()), QStringLiteral("tok-other-5d2e"));
    newRun();
    now = now.addSecs(60);
    ASSERT_TRUE(signIn());
    newRun();
    keychain->entries.remove(QString::fromLatin1(ApiService::kTokenKey));
    ASSERT_TRUE(run(provider->initialize()));
    EXPECT_EQ(provider->user()->email, kEmail) << "the last doctor who signed in";
    EXPECT_EQ(run(graph->api.getToken()), std::nullopt);
}

// The keychain does not answer while the doctor's encrypted data is on disk: he signs in, his
// stores stay closed (no new key locks them out), and he is told. A key made over such data is
// reported too.
TEST_F(AuthProviderTest, KeyTroubleSignsInWithTheStoresClosedAndTellsTheDoctor)
{
    const QList<int> key = run(graph->keys.getOrCreateKey());
    auto box = run(graph->engine->openBox<QString>(
        "patients_user_42", BoxCatalogue::cipherFor(QStringLiteral("patients"), EncryptionKeyManager::keyBytes(key))));
    run(box->put("p1", QString("record")));
    run(box->close());
    newRun();

    keychain->failing = true;
    provider.reset();
    // The real per-user set-up.
    provider = std::make_unique<AuthProvider>(
        AuthProvider::Deps{graph->doctor, graph->offline, graph->api, graph->steps.hooks()});
    ASSERT_TRUE(signIn()) << provider->errorMessage().value_or(QString()).toStdString();
    EXPECT_EQ(provider->keyNotice(), AuthProvider::KeyNotice::storesLocked);
    EXPECT_TRUE(AuthProvider::keyNoticeText(provider->keyNotice()).contains("keychain"));
    EXPECT_FALSE(graph->engine->isBoxOpen(QStringLiteral("prescriptions_user_42")));
    EXPECT_TRUE(graph->keys.keyUnavailable());
    run(graph->isolation.setCurrentUser(std::nullopt));

    // The key is gone from a working keychain: a new one is made, and that is said.
    keychain->failing = false;
    keychain->entries.clear();
    newRun();
    ASSERT_TRUE(signIn());
    EXPECT_EQ(provider->keyNotice(), AuthProvider::KeyNotice::keyRegenerated);
    EXPECT_FALSE(AuthProvider::keyNoticeText(provider->keyNotice()).isEmpty());
    run(provider->logout());
    EXPECT_EQ(provider->keyNotice(), AuthProvider::KeyNotice::none);
}

TEST_F(AuthProviderTest, SignOutIsNotUndoneByAnOfflineRestore)
{
    ASSERT_TRUE(signIn());
    SignalCount signedOut(provider.get(), &AuthProvider::signedOut);
    run(provider->logout());
    EXPECT_EQ(signedOut.count(), 1);
    EXPECT_FALSE(provider->user());
    EXPECT_EQ(backend->state<FakeAuthState>().logouts, 1);
    EXPECT_FALSE(keychain->entries.contains(QStringLiteral("auth_token")));

    stopBackend();
    newRun();
    EXPECT_FALSE(run(provider->initialize()));
    EXPECT_FALSE(provider->user());
    // The REST client cannot borrow a cached token either.
    EXPECT_FALSE(run(graph->api.getToken()).has_value());
    // A password still signs in offline.
    EXPECT_TRUE(signIn());
}

TEST_F(AuthProviderTest, ARevokedSessionIsNotUndoneByAnOfflineRestore)
{
    ASSERT_TRUE(signIn());
    backend->setValidToken(QStringLiteral("another-device-only")); // this device's session revoked

    newRun();
    EXPECT_FALSE(run(provider->initialize())) << "the check answers 401: signed out";
    EXPECT_FALSE(provider->user());

    stopBackend();
    newRun();
    EXPECT_FALSE(run(provider->initialize()));
    EXPECT_FALSE(provider->user());
}

TEST_F(AuthProviderTest, A401OnAnyCallDropsTheDoctor)
{
    ASSERT_TRUE(signIn());
    SignalCount expired(provider.get(), &AuthProvider::sessionExpired);
    SignalCount changed(provider.get(), &AuthProvider::changed);
    backend->setValidToken(QStringLiteral("revoked"));
    ApiService &api = graph->api;
    EXPECT_FALSE(run(api.getCurrentUser()).has_value());
    EXPECT_EQ(expired.count(), 1);
    EXPECT_GE(changed.count(), 1);
    EXPECT_FALSE(provider->user());

    // A second 401 while signed out notifies nobody.
    api.handleResponseStatus(401);
    EXPECT_EQ(expired.count(), 1);

    // The refused token is gone for good: no restore after a restart without the backend.
    settle();
    stopBackend();
    newRun();
    EXPECT_FALSE(run(provider->initialize()));
}

TEST_F(AuthProviderTest, SignOutKeepsOrDiscardsUnsyncedWorkAsAsked)
{
    struct Case
    {
        const char *what;
        PendingUploads pending;
        UnsyncedWork choice;
        bool otherDoctorOnDisk;
        int clears;
        int wipes;
    };
    PendingUploads three;
    three.prescriptions = 2;
    three.results = 1;
    PendingUploads unknown;
    unknown.unknown = true;
    const QList<Case> cases{
        {"nothing waiting: cleared, key wiped", {}, UnsyncedWork::Keep, false, 1, 1},
        {"work waiting, kept: nothing cleared, key kept", three, UnsyncedWork::Keep, false, 0, 0},
        {"uncountable work counts as waiting", unknown, UnsyncedWork::Keep, false, 0, 0},
        {"work waiting, discarded: cleared, key wiped", three, UnsyncedWork::Discard, false, 1, 1},
        {"another doctor's data needs the key", {}, UnsyncedWork::Discard, true, 1, 0},
    };
    const QString store = AppFolders::applicationSupport();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(store + QStringLiteral("/prescriptions_user_7.hoardex"));
        if (c.otherDoctorOnDisk) {
            QFile other(store + QStringLiteral("/prescriptions_user_7.hoardex"));
            ASSERT_TRUE(other.open(QIODevice::WriteOnly));
        }
        // This doctor's own box never holds his key back.
        QFile own(store + QStringLiteral("/patients_user_42.hoardex"));
        ASSERT_TRUE(own.open(QIODevice::WriteOnly));
        own.close();

        dataClears = keyWipes = syncStops = currentUserClears = 0;
        pending = c.pending;
        ASSERT_TRUE(signIn());
        const PendingUploads offered = run(provider->pendingUploads());
        EXPECT_EQ(offered.total(), c.pending.total());
        EXPECT_EQ(offered.unknown, c.pending.unknown);

        run(provider->logout(c.choice));
        EXPECT_EQ(syncStops, 1);
        EXPECT_EQ(dataClears, c.clears);
        EXPECT_EQ(keyWipes, c.wipes);
        EXPECT_EQ(currentUserClears, 1);
        EXPECT_FALSE(provider->user());
    }
    EXPECT_EQ(run(provider->pendingUploads()).total(), 0) << "nobody signed in";
}

TEST_F(AuthProviderTest, QrResultSignsInButItsEmptyPasswordNeverSignsInOffline)
{
    run(provider->setUserFromLoginResult(QJsonObject{
        {"user", QJsonObject{{"id", 42}, {"email", kEmail}, {"name", "Dr. Rahman"}}},
        {"token", kToken},
        {"active_sessions", 2},
        {"max_sessions", 3}}));
    ASSERT_TRUE(provider->user());
    EXPECT_EQ(provider->activeSessions(), 2);
    EXPECT_EQ(setUpFor, QStringList{QStringLiteral("42")});

    // An unreadable user object changes nothing.
    EXPECT_THROW(run(provider->setUserFromLoginResult(QJsonObject{{"user", QJsonObject{{"is_staff", 1}}}})),
                 std::exception);
    EXPECT_EQ(provider->user()->id, 42);

    stopBackend();
    newRun();
    EXPECT_FALSE(signIn(kEmail, kPassword));
    EXPECT_TRUE(run(provider->initialize())) << "but the session restores";
}

TEST_F(AuthProviderTest, SigningOutEverywhereIsAuditedAndNeverRestored)
{
    SessionAuditService audit({graph->opener, graph->keys});
    run(audit.init());
    ASSERT_TRUE(signIn());

    // As the composition root installs them.
    AuthV2Service sessions(
        {graph->api,
         AuthV2Service::LogoutAllHooks{[&audit]() { return audit._log(); },
                                       [offline = &graph->offline]() { return offline->markSignedOut(); },
                                       recorded.clearCurrentUser, recorded.clearUserData}});
    EXPECT_TRUE(run(sessions.logoutAll()));
    settle();
    auto entries = audit.box()->values();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0]->event, QStringLiteral("logout_all"));
    EXPECT_EQ(dataClears, 1);

    stopBackend();
    newRun();
    EXPECT_FALSE(run(provider->initialize()));
}

TEST_F(AuthProviderTest, ResetLoginUiStateNotifiesOnlyWhenBusy)
{
    SignalCount changed(provider.get(), &AuthProvider::changed);
    provider->resetLoginUiState();
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(AuthProviderTest, NoFileOnDiskAndNoLogLineHoldsThePasswordOrTheToken)
{
    ASSERT_TRUE(signIn());
    stopBackend();
    newRun();
    ASSERT_TRUE(signIn());
    run(provider->logout());
    settle();
    provider.reset();
    graph.reset(); // files flushed and closed

    int files = 0;
    QDirIterator it(dir.path(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << it.filePath().toStdString();
        const QByteArray bytes = f.readAll();
        ++files;
        for (const QString &secret : {kPassword, kToken}) {
            EXPECT_FALSE(bytes.contains(secret.toUtf8())) << it.filePath().toStdString();
            EXPECT_FALSE(bytes.contains(QByteArray(reinterpret_cast<const char *>(secret.utf16()), secret.size() * 2)))
                << it.filePath().toStdString();
        }
    }
    EXPECT_GT(files, 0);
    EXPECT_FALSE(LogCapture::text().contains(kPassword));
    EXPECT_FALSE(LogCapture::text().contains(kToken));
}

} // namespace
