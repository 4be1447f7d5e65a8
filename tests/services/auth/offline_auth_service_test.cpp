// Offline sign-in: the encrypted credential cache, its limits, the sign-out mark and the
// record format.
#include "hoardex/binary/binary_reader.h"
#include "hoardex/binary/binary_writer.h"
#include "hoardex/hoardex.h"
#include "services/auth/offline_auth_service.h"
#include "services/config/secure_key_store.h"
#include "services/database/safe_hoardex.h"
#include "support/test_support.h"

#include <QDirIterator>
#include <QFile>
#include <QJsonArray>

#include <gtest/gtest.h>

using namespace orvanta;
using orvanta::test::run;

namespace {

const QString kEmail = QStringLiteral("dr.rahman@example.com");
const QString kPassword = QStringLiteral("correct horse");
const QString kToken = QStringLiteral("tok-offline-7c1d");

QJsonObject userObject(int id, const QString &email)
{
    return QJsonObject{{"id", id},
                       {"email", email},
                       {"name", QStringLiteral("Dr. %1").arg(id)},
                       {"notification_preferences", QJsonObject{{"sms", QJsonObject{{"enabled", true}}}}},
                       {"tags", QJsonArray{"a", 1, 2.5, QJsonValue(QJsonValue::Null)}}};
}

class OfflineAuthServiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        keychain = std::make_shared<InMemoryKeyStore>();
        openEngine();
    }
    void TearDown() override
    {
        _service.reset();
        opener.reset();
    }
    void openEngine()
    {
        engine = std::make_unique<hoardex::HoardexImpl>();
        engine->init(dir.path());
        opener = std::make_unique<SafeHoardex>(SafeHoardex::Deps{*engine, dir.path()});
        _service = std::make_unique<OfflineAuthService>(
            OfflineAuthService::Deps{*keychain, *opener, [this] { return now; }, 4});
    }
    // A restart: the open box is dropped and read again from disk.
    void restart()
    {
        _service.reset();
        opener.reset();
        engine.reset();
        openEngine();
    }
    OfflineAuthService &service() { return *_service; }
    void cache(const QString &email = kEmail, const QString &password = kPassword)
    {
        run(service().cacheCredentials(email, password, kToken, userObject(42, email.trimmed().toLower())));
    }
    QJsonObject verify(const QString &identifier = kEmail, const QString &password = kPassword)
    {
        return run(service().verifyOfflineLogin(identifier, password));
    }

    test::TempDir dir;
    std::unique_ptr<hoardex::HoardexImpl> engine;
    std::shared_ptr<InMemoryKeyStore> keychain;
    QDateTime now = QDateTime(QDate(2026, 3, 1), QTime(9, 0));
    std::unique_ptr<SafeHoardex> opener;
    std::unique_ptr<OfflineAuthService> _service;
};

TEST(OfflineAuthPasswordTest, BcryptHashesCheckAndRejectOtherPasswords)
{
    const QString hash = OfflineAuthService::hashPassword(QStringLiteral("pässwörd 1"));
    EXPECT_TRUE(hash.startsWith(QStringLiteral("$2b$12$"))) << hash.toStdString();
    EXPECT_EQ(hash.size(), 60);
    EXPECT_TRUE(OfflineAuthService::checkPassword(QStringLiteral("pässwörd 1"), hash));
    EXPECT_FALSE(OfflineAuthService::checkPassword(QStringLiteral("pässwörd 2"), hash));
    EXPECT_FALSE(OfflineAuthService::checkPassword(QStringLiteral(" pässwörd 1"), hash)); // never trimmed
    // A fresh salt every time.
    EXPECT_NE(OfflineAuthService::hashPassword(QStringLiteral("x"), 4), OfflineAuthService::hashPassword(QStringLiteral("x"), 4));

    // The hash of the empty text (QR and browser sign-in) admits no real password.
    const QString empty = OfflineAuthService::hashPassword(QString(), 4);
    EXPECT_TRUE(OfflineAuthService::checkPassword(QString(), empty));
    EXPECT_FALSE(OfflineAuthService::checkPassword(QStringLiteral("anything"), empty));
    EXPECT_FALSE(OfflineAuthService::checkPassword(QStringLiteral("x"), QStringLiteral("not a hash")));
    EXPECT_FALSE(OfflineAuthService::checkPassword(QStringLiteral("x"), QString()));
}

TEST_F(OfflineAuthServiceTest, CachedCredentialSignsInOfflineByItsNormalisedEmail)
{
    cache(QStringLiteral("  Dr.Rahman@Example.COM "));
    now = now.addDays(3).addSecs(3600);

    const QJsonObject answer = verify(QStringLiteral("DR.RAHMAN@example.com  "));
    EXPECT_EQ(answer.value("success"), true);
    EXPECT_EQ(answer.value("message").toString(), QStringLiteral("Offline login successful"));
    EXPECT_EQ(answer.value("isOffline"), true);
    EXPECT_EQ(answer.value("token").toString(), kToken);
    EXPECT_EQ(answer.value("daysSinceOnline").toInt(), 3);
    EXPECT_EQ(answer.value("offlineLoginCount").toInt(), 1);
    // The user object comes back as it was cached, nested values included.
    EXPECT_EQ(answer.value("user").toObject(), userObject(42, kEmail));

    // The raised count is on disk.
    restart();
    EXPECT_EQ(verify().value("offlineLoginCount").toInt(), 2);
}

TEST_F(OfflineAuthServiceTest, RefusalsInTheirOrder)
{
    struct Case
    {
        const char *what;
        qint64 ageSeconds;
        qint64 storedCount;
        QString identifier;
        QString password;
        QString message;
        bool requiresOnline;
    };
    const qint64 day = 86400;
    const QList<Case> cases{
        {"unknown account", 0, 0, QStringLiteral("someone@else.org"), kPassword,
         QStringLiteral("No cached credentials found. Please login online first."), true},
        {"user name is not a key", 0, 0, QStringLiteral("rahman"), kPassword,
         QStringLiteral("No cached credentials found. Please login online first."), true},
        {"31 days: expired before the password is looked at", 31 * day, 0, kEmail, QStringLiteral("wrong"),
         QStringLiteral("Offline session expired. Please login online to continue."), true},
        {"101 offline sign-ins used", day, 101, kEmail, kPassword,
         QStringLiteral("Too many offline logins. Please login online to verify your account."), true},
        {"wrong password", day, 0, kEmail, QStringLiteral("correct horse "), QStringLiteral("Invalid password"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        now = QDateTime(QDate(2026, 3, 1), QTime(9, 0));
        cache();
        auto box = opener->engine().box<CachedCredentials>(QString::fromLatin1(OfflineAuthService::kBoxName));
        auto stored = std::make_shared<CachedCredentials>(*box->get(kEmail));
        stored->offlineLoginCount = c.storedCount;
        run(box->put(kEmail, stored));
        now = now.addSecs(c.ageSeconds);

        const QJsonObject answer = verify(c.identifier, c.password);
        EXPECT_EQ(answer.value("success"), false);
        EXPECT_EQ(answer.value("message").toString(), c.message);
        EXPECT_EQ(answer.value("requiresOnline").toBool(), c.requiresOnline);
        EXPECT_EQ(box->get(kEmail)->offlineLoginCount, c.storedCount) << "a refusal must not count";
    }
}

TEST_F(OfflineAuthServiceTest, LimitsAtTheirEdges)
{
    cache();
    // 30 days and 23 hours is 30 whole days: still valid.
    now = now.addDays(30).addSecs(23 * 3600);
    EXPECT_EQ(verify().value("daysSinceOnline").toInt(), 30);

    // Count 100 passes and answers 101; the next attempt is refused; an online sign-in renews.
    auto box = opener->engine().box<CachedCredentials>(QString::fromLatin1(OfflineAuthService::kBoxName));
    auto stored = std::make_shared<CachedCredentials>(*box->get(kEmail));
    stored->offlineLoginCount = 100;
    run(box->put(kEmail, stored));
    EXPECT_EQ(verify().value("offlineLoginCount").toInt(), 101);
    EXPECT_EQ(verify().value("success"), false);
    cache();
    EXPECT_EQ(verify().value("offlineLoginCount").toInt(), 1);
}

TEST_F(OfflineAuthServiceTest, NewestCredentialAcrossAccounts)
{
    run(service().cacheCredentials(QStringLiteral("b@x.org"), kPassword, QStringLiteral("tok-b"),
                                   userObject(2, "b@x.org")));
    run(service().cacheCredentials(QStringLiteral("c@x.org"), kPassword, QStringLiteral("tok-c"),
                                   userObject(3, "c@x.org")));
    // Equal times: the first met in key order stays.
    EXPECT_EQ(run(service().getCachedUser())->value("id").toInt(), 2);
    EXPECT_EQ(*run(service().getCachedToken()), QStringLiteral("tok-b"));

    now = now.addSecs(60);
    run(service().cacheCredentials(QStringLiteral("a@x.org"), kPassword, QString(), userObject(1, "a@x.org")));
    EXPECT_EQ(run(service().getCachedUser())->value("id").toInt(), 1);
    EXPECT_FALSE(run(service().getCachedToken()).has_value()) << "an empty token is none";
}

TEST_F(OfflineAuthServiceTest, SignOutMarkBlocksRestoreUntilTheNextSignIn)
{
    cache();
    run(service().markSignedOut());
    restart(); // the mark survives a restart
    EXPECT_FALSE(run(service().getCachedUser()).has_value());
    EXPECT_FALSE(run(service().getCachedToken()).has_value());

    // Offline password sign-in still works and clears the mark.
    EXPECT_EQ(verify().value("success"), true);
    EXPECT_EQ(run(service().getCachedUser())->value("id").toInt(), 42);

    run(service().markSignedOut());
    cache(); // an online sign-in clears it too
    EXPECT_TRUE(run(service().getCachedToken()).has_value());
    // The mark is no account.
    EXPECT_EQ(verify(QStringLiteral("#signed_out"), QString()).value("message").toString(),
              QStringLiteral("No cached credentials found. Please login online first."));
}

TEST_F(OfflineAuthServiceTest, ARefusedTokenIsNeverLentAgain)
{
    cache();
    run(service().forgetToken(kToken));
    EXPECT_FALSE(run(service().getCachedToken()).has_value());
    const QJsonObject answer = verify();
    EXPECT_EQ(answer.value("success"), true);
    EXPECT_FALSE(answer.contains("token"));
}

TEST_F(OfflineAuthServiceTest, LostBoxKeyReopensTheBoxEmpty)
{
    cache();
    EXPECT_EQ(keychain->entries.value(QString::fromLatin1(OfflineAuthService::kKeychainEntry)).size(), 44);
    keychain->entries.remove(QString::fromLatin1(OfflineAuthService::kKeychainEntry));
    restart();
    EXPECT_EQ(verify().value("message").toString(),
              QStringLiteral("No cached credentials found. Please login online first."));
}

TEST_F(OfflineAuthServiceTest, FailuresAreAnswersNotExceptions)
{
    keychain->failing = true;
    cache(); // logged, nothing cached
    const QJsonObject answer = verify();
    EXPECT_EQ(answer.value("success"), false);
    EXPECT_TRUE(answer.value("message").toString().startsWith(QStringLiteral("Offline login error: ")));
    EXPECT_EQ(answer.value("requiresOnline"), false);
    EXPECT_FALSE(run(service().getCachedUser()).has_value());
    EXPECT_FALSE(run(service().getCachedToken()).has_value());
    run(service().markSignedOut());
}

TEST_F(OfflineAuthServiceTest, NothingOnDiskHoldsThePasswordOrTheToken)
{
    cache();
    EXPECT_EQ(verify().value("success"), true);
    run(service().markSignedOut());
    restart();
    QDirIterator it(dir.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    int files = 0;
    while (it.hasNext()) {
        QFile f(it.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        ++files;
        for (const QString &secret : {kPassword, kToken}) {
            EXPECT_FALSE(bytes.contains(secret.toUtf8())) << it.filePath().toStdString();
            EXPECT_FALSE(bytes.contains(QByteArray(reinterpret_cast<const char *>(secret.utf16()), secret.size() * 2)));
        }
    }
    EXPECT_GT(files, 0);
}

TEST(CachedCredentialsAdapterTest, RoundTripAndShortFrame)
{
    test::TempDir dir;
    hoardex::HoardexImpl engine;
    engine.init(dir.path());
    engine.registerAdapter(std::make_shared<CachedCredentialsAdapter>());

    auto c = std::make_shared<CachedCredentials>();
    c->email = kEmail;
    c->passwordHash = QStringLiteral("$2b$04$abcdefghijklmnopqrstuu");
    c->userData = userObject(42, kEmail);
    c->cachedAt = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5));
    c->lastLoginAt = c->cachedAt;
    c->createdAt = c->cachedAt;
    c->updatedAt = c->cachedAt.addSecs(9);
    c->offlineLoginCount = 7;

    hoardex::BinaryWriterImpl w(engine);
    w.write(hoardex::HoardexValue(c));
    const QByteArray bytes = w.toBytes().toByteArray();
    hoardex::BinaryReaderImpl r(bytes, engine);
    auto back = std::dynamic_pointer_cast<CachedCredentials>(r.read().toObject());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->email, c->email);
    EXPECT_EQ(back->passwordHash, c->passwordHash);
    EXPECT_FALSE(back->token.has_value());
    EXPECT_EQ(*back->userData, *c->userData);
    EXPECT_EQ(back->updatedAt, c->updatedAt);
    EXPECT_EQ(back->offlineLoginCount, 7);
    EXPECT_FALSE(back->reservedFlag);

    hoardex::BinaryReaderImpl shortReader(bytes.left(bytes.size() / 2), engine);
    try {
        shortReader.read();
        FAIL() << "a cut frame must not read";
    } catch (const hoardex::HoardexException &e) {
        EXPECT_EQ(e.text(), QStringLiteral("Not enough bytes available."));
    }
}

} // namespace
