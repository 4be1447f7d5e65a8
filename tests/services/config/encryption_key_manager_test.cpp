#include "hoardex/crypto/hoardex_aes_cipher.h"
#include "hoardex/hoardex.h"
#include "services/config/app_folders.h"
#include "services/config/encryption_key_manager.h"
#include "services/config/secure_key_store.h"
#include "services/database/box_catalogue.h"
#include "services/database/safe_hoardex.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace orvanta;
using orvanta::test::run;

namespace {

class EncryptionKeyManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AppFolders::setRootForTesting(dir.path());
        keychain = std::make_shared<InMemoryKeyStore>();
        restart();
    }
    void TearDown() override
    {
        _keys.reset();
        opener.reset();
        AppFolders::setRootForTesting(QString());
    }

    // A process start: a fresh engine over the same folder and no cached key, the keychain
    // being `store` (the in-memory one by default).
    void restart(SecureKeyStore *store = nullptr)
    {
        _keys.reset();
        opener.reset();
        engine = std::make_unique<hoardex::HoardexImpl>();
        engine->init(AppFolders::applicationSupport());
        opener = std::make_unique<SafeHoardex>(SafeHoardex::Deps{*engine, std::nullopt});
        _keys = std::make_unique<EncryptionKeyManager>(
            EncryptionKeyManager::Deps{store ? *store : *keychain, *opener, AppFolders::applicationSupport()});
    }
    EncryptionKeyManager &keys() { return *_keys; }

    QString mirrorPath() const { return _keys->_keyMirrorFile(); }
    void writeMirror(const QList<int> &key)
    {
        QString error;
        ASSERT_TRUE(EncryptionKeyManager::writeOwnerOnlyFile(
            mirrorPath(), EncryptionKeyManager::_serializeKey(key).toUtf8(), &error));
    }
    // A doctor's encrypted box on disk, written as the stores write it.
    void writeEncryptedBox(const QList<int> &key)
    {
        auto cipher = BoxCatalogue::cipherFor(QStringLiteral("patients"), EncryptionKeyManager::keyBytes(key));
        auto box = run(engine->openBox<QString>("patients_user_7", cipher));
        run(box->put("p1", QString("record")));
        run(box->close());
    }
    std::optional<QString> keychainValue() const
    {
        return keychain->entries.contains(EncryptionKeyManager::kKeychainEntry)
                   ? std::optional<QString>(keychain->entries.value(EncryptionKeyManager::kKeychainEntry))
                   : std::nullopt;
    }

    test::TempDir dir;
    std::shared_ptr<InMemoryKeyStore> keychain;
    std::unique_ptr<hoardex::HoardexImpl> engine;
    std::unique_ptr<SafeHoardex> opener;

private:
    std::unique_ptr<EncryptionKeyManager> _keys;
};

// A keychain that says it stored a value and then has none: a key file may only go once the
// keychain is seen to hold its key.
class ForgetfulKeyStore final : public SecureKeyStore
{
public:
    QCoro::Task<std::optional<QString>> read(QString) override { co_return std::nullopt; }
    QCoro::Task<void> write(QString, QString) override { co_return; }
    QCoro::Task<void> remove(QString) override { co_return; }
};

QList<int> someKey(int seed)
{
    QList<int> key;
    for (int i = 0; i < 32; ++i)
        key.append((seed + i * 7) % 256);
    return key;
}

TEST_F(EncryptionKeyManagerTest, KeySurvivesARestartAndEncryptedBoxesReopen)
{
    const QList<int> first = run(keys().getOrCreateKey());
    EXPECT_EQ(first.size(), 32);
    EXPECT_TRUE(keys().keyWasRegenerated());
    EXPECT_FALSE(keys().keyReplacedOverData()) << "a first start locks nothing out";
    EXPECT_EQ(keychainValue(), EncryptionKeyManager::_serializeKey(first));
    EXPECT_FALSE(QFile::exists(mirrorPath())) << "no mirror while the keychain holds the key";

    auto box = run(engine->openBox<QString>("patients", std::make_shared<hoardex::HoardexAesCipher>(first)));
    run(box->put("p1", QString("Rahim")));
    run(box->close());

    restart();
    const QList<int> second = run(keys().getOrCreateKey());
    EXPECT_EQ(second, first);
    EXPECT_FALSE(keys().keyWasRegenerated());
    auto reopened = run(engine->openBox<QString>("patients", std::make_shared<hoardex::HoardexAesCipher>(second)));
    EXPECT_EQ(reopened->get("p1"), QString("Rahim"));
}

TEST_F(EncryptionKeyManagerTest, FailingKeychainFallsBackToAnOwnerOnlyMirror)
{
    keychain->failing = true;
    const QList<int> first = run(keys().getOrCreateKey());
    EXPECT_TRUE(keys().keyWasRegenerated());
    ASSERT_TRUE(QFile::exists(mirrorPath()));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(mirrorPath()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600);
    QFile mirror(mirrorPath());
    ASSERT_TRUE(mirror.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(mirror.readAll()), EncryptionKeyManager::_serializeKey(first));
    mirror.close();

    restart();
    EXPECT_EQ(run(keys().getOrCreateKey()), first) << "the mirror serves while the keychain is down";
    EXPECT_FALSE(keys().keyWasRegenerated());

    keychain->failing = false;
    restart();
    EXPECT_EQ(run(keys().getOrCreateKey()), first);
    EXPECT_EQ(keychainValue(), EncryptionKeyManager::_serializeKey(first)) << "moved back into the keychain";
    EXPECT_FALSE(QFile::exists(mirrorPath())) << "mirror removed once the keychain holds the key";
    EXPECT_FALSE(keys().keyWasRegenerated());
}

// A keychain that fails for a moment must not lock a doctor out of his data for good.
TEST_F(EncryptionKeyManagerTest, AnUnreadableKeychainNeverMakesANewKeyOverEncryptedData)
{
    const QList<int> key = run(keys().getOrCreateKey());
    writeEncryptedBox(key);

    restart();
    keychain->failing = true;
    EXPECT_TRUE(run(keys().getOrCreateKey()).isEmpty());
    EXPECT_TRUE(keys().keyUnavailable());
    EXPECT_FALSE(keys().keyWasRegenerated());
    EXPECT_EQ(keys().cachedKey(), std::nullopt);
    EXPECT_FALSE(QFile::exists(mirrorPath())) << "no stray key file";
    EXPECT_THROW(BoxCatalogue::cipherFor(QStringLiteral("patients"), EncryptionKeyManager::keyBytes({})),
                 MissingMasterKeyError)
        << "the stores stay closed";

    keychain->failing = false; // the next sign-in asks again
    EXPECT_EQ(run(keys().getOrCreateKey()), key);
    EXPECT_FALSE(keys().keyUnavailable());
    EXPECT_EQ(keychainValue(), EncryptionKeyManager::_serializeKey(key));
}

TEST_F(EncryptionKeyManagerTest, AKeyFileGoesOnlyWhenTheKeychainHoldsItsKey)
{
    // An earlier run made a key while the keychain could not be read and wrote the data with
    // it; the keychain now answers again with its own, older key.
    const QList<int> older = someKey(1);
    const QList<int> inUse = someKey(2);
    keychain->entries.insert(EncryptionKeyManager::kKeychainEntry, EncryptionKeyManager::_serializeKey(older));
    writeMirror(inUse);
    writeEncryptedBox(inUse);
    EXPECT_EQ(run(keys().getOrCreateKey()), inUse) << "the key the data was written with";
    EXPECT_TRUE(QFile::exists(mirrorPath()));
    EXPECT_EQ(keychainValue(), EncryptionKeyManager::_serializeKey(older)) << "neither key is thrown away";

    // A keychain that claims to have stored the key but holds nothing.
    keychain->entries.clear();
    ForgetfulKeyStore forgetful;
    restart(&forgetful);
    EXPECT_EQ(run(keys().getOrCreateKey()), inUse);
    EXPECT_TRUE(QFile::exists(mirrorPath())) << "kept: the keychain was not seen holding the key";
}

TEST_F(EncryptionKeyManagerTest, ANewKeyOverEncryptedDataIsReported)
{
    writeEncryptedBox(someKey(5)); // its key is gone from every place
    const QList<int> key = run(keys().getOrCreateKey());
    EXPECT_EQ(key.size(), 32);
    EXPECT_TRUE(keys().keyWasRegenerated());
    EXPECT_TRUE(keys().keyReplacedOverData());
    EXPECT_FALSE(keys().keyUnavailable());
}

TEST_F(EncryptionKeyManagerTest, OwnerOnlyFileIsNeverWiderEvenWithAnOpenUmask)
{
    const mode_t old = ::umask(0);
    QString error;
    const QString path = dir.file("secret");
    EXPECT_TRUE(EncryptionKeyManager::writeOwnerOnlyFile(path, "one", &error)) << error.toStdString();
    EXPECT_TRUE(EncryptionKeyManager::writeOwnerOnlyFile(path, "two", &error)) << error.toStdString();
    ::umask(old);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("two"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"secret"}) << "no temporary file left";
}

TEST_F(EncryptionKeyManagerTest, KeyInHandIsKeptWhenTheKeychainRefusesIt)
{
    // A mirror left by an earlier run with a broken keychain; the keychain is still broken for
    // writes. The mirror's key must survive, not be replaced by a new one.
    QString error;
    const QList<int> key = someKey(3);
    ASSERT_TRUE(EncryptionKeyManager::writeOwnerOnlyFile(mirrorPath(), EncryptionKeyManager::_serializeKey(key).toUtf8(), &error));
    keychain->failing = true;
    EXPECT_EQ(run(keys().getOrCreateKey()), key);
    EXPECT_FALSE(keys().keyWasRegenerated());
    EXPECT_TRUE(QFile::exists(mirrorPath()));
}

TEST_F(EncryptionKeyManagerTest, UnreadableSourcesCountAsAbsent)
{
    QFile blank(mirrorPath());
    ASSERT_TRUE(blank.open(QIODevice::WriteOnly));
    blank.write("   \n");
    blank.close();
    const QList<int> fromBlank = run(keys().getOrCreateKey());
    EXPECT_TRUE(keys().keyWasRegenerated()) << "a blank mirror is no key";

    // A keychain value that does not parse: recovery, which finds no mirror and makes a new key.
    keychain->entries.insert(EncryptionKeyManager::kKeychainEntry, "1,2,x");
    restart();
    const QList<int> recovered = run(keys().getOrCreateKey());
    EXPECT_NE(recovered, fromBlank);
    EXPECT_TRUE(QFile::exists(mirrorPath()));

    EXPECT_EQ(EncryptionKeyManager::_deserializeKey("1,2,3"), std::nullopt);
    EXPECT_EQ(EncryptionKeyManager::_deserializeKey(EncryptionKeyManager::_serializeKey(someKey(9))), someKey(9));
}

TEST_F(EncryptionKeyManagerTest, LegacyKeyBoxIsMovedIntoTheKeychain)
{
    const QList<int> legacy = someKey(11);
    {
        auto box = run(engine->openBox<hoardex::HoardexValue>("encryption_keys"));
        hoardex::IntList values;
        for (int v : legacy)
            values.append(v);
        run(box->put("master_key", hoardex::HoardexValue(values)));
        run(box->close());
    }
    EXPECT_EQ(run(keys().getOrCreateKey()), legacy);
    EXPECT_FALSE(keys().keyWasRegenerated());
    EXPECT_EQ(keychainValue(), EncryptionKeyManager::_serializeKey(legacy));
    EXPECT_FALSE(run(engine->boxExists("encryption_keys"))) << "emptied legacy box deleted";
}

TEST_F(EncryptionKeyManagerTest, WipeForgetsTheKeyAndOverlappingFirstCallsShareOne)
{
    const QList<int> first = run(keys().getOrCreateKey());
    run(keys().wipeKeyFromKeychain());
    EXPECT_EQ(keychainValue(), std::nullopt);
    EXPECT_EQ(keys().cachedKey(), std::nullopt);

    // Two callers that overlap after the wipe.
    keychain->delayMs = 5;
    auto a = keys().getOrCreateKey();
    auto b = keys().getOrCreateKey();
    const QList<int> ka = run(std::move(a));
    const QList<int> kb = run(std::move(b));
    EXPECT_EQ(ka, kb);
    EXPECT_NE(ka, first);

    keychain->failing = true;
    run(keys().wipeKeyFromKeychain());
    ASSERT_TRUE(keys().cachedKey().has_value()) << "a failed wipe keeps the cached key";
    EXPECT_EQ(*keys().cachedKey(), ka);
}

} // namespace
