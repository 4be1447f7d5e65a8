#include "models/ai/ai_call_log.h"
#include "models/ai/ai_prompt_cache_entry.h"
#include "models/ai/ai_provider_key.h"
#include "models/ai/ai_usage_event.h"
#include "models/sync/record_bytes.h"

#include "hoardex/crypto/hoardex_aes_cipher.h"

#include "support/test_support.h"

#include <QDebug>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace orvanta;
using hoardex::HoardexValue;
using orvanta::test::Bytes;

namespace {

const QDateTime kT0 = QDateTime::fromMSecsSinceEpoch(1765000000000, Qt::UTC);
const QString kSecret = QStringLiteral("sk-ant-SECRET-0123456789abcdef");

hoardex::HoardexImpl &registry()
{
    static hoardex::HoardexImpl engine;
    registerAdapterOnce<AiProviderKeyAdapter>(engine);
    registerAdapterOnce<AiUsageEventAdapter>(engine);
    registerAdapterOnce<AiCallLogAdapter>(engine);
    registerAdapterOnce<AiPromptCacheEntryAdapter>(engine);
    return engine;
}

std::shared_ptr<AiProviderKey> sampleKey()
{
    auto k = std::make_shared<AiProviderKey>();
    k->id = QStringLiteral("1765000000000");
    k->provider = QStringLiteral("anthropic");
    k->label = QStringLiteral("Clinic key");
    k->credential = kSecret;
    k->baseUrl = AiProviderKey::normalizedBaseUrl(QStringLiteral(""));
    k->defaultModel = QStringLiteral("claude-sonnet");
    k->createdAt = kT0;
    k->monthlyBudgetUsd = 25.5;
    k->tasks = AiProviderKey::normalizedTasks({QStringLiteral("scribe"), QStringLiteral("chat")});
    return k;
}

std::shared_ptr<hoardex::HoardexCipher> cipher()
{
    return std::make_shared<hoardex::HoardexAesCipher>(QByteArray(32, '\x2a'));
}

QByteArray allBoxFiles(const QString &dir)
{
    QByteArray all;
    for (const QString &name : QDir(dir).entryList(QDir::Files)) {
        QFile f(QDir(dir).filePath(name));
        if (f.open(QIODevice::ReadOnly))
            all += f.readAll();
    }
    return all;
}

} // namespace

TEST(AiCacheEntryAdapter, WritesEightNumberedFieldsWithAbsentOnesAsNull)
{
    auto e = std::make_shared<AiPromptCacheEntry>(QStringLiteral("ab12"), QStringLiteral("answer"), kT0, 3600,
                                                  QStringLiteral("rheumatology.imaging"), std::nullopt);
    Bytes expected;
    expected.u8(66 + 32).u8(8);
    expected.field(0).text("ab12").field(1).text("answer").field(2).dateTime(kT0).field(3).integer(3600);
    expected.field(4).integer(0).field(5).null().field(6).text("rheumatology.imaging").field(7).null();
    EXPECT_EQ(test::encode(registry(), HoardexValue(e)).toHex(' ').toStdString(),
              expected.bytes().toHex(' ').toStdString());

    auto back = test::decode(registry(), expected.bytes()).as<AiPromptCacheEntry>();
    EXPECT_EQ(back->ttlSeconds, 3600);
    EXPECT_EQ(back->hitCount, 0);
    EXPECT_FALSE(back->lastHitAt);
    EXPECT_FALSE(back->promptId);
}

TEST(AiBookkeepingAdapters, RoundTripEveryFieldThroughBoxes)
{
    test::TempDir dir;
    hoardex::HoardexImpl engine;
    engine.init(dir.path());
    registerAdapterOnce<AiUsageEventAdapter>(engine);
    registerAdapterOnce<AiCallLogAdapter>(engine);
    registerAdapterOnce<AiPromptCacheEntryAdapter>(engine);

    auto ev = std::make_shared<AiUsageEvent>();
    ev->id = QStringLiteral("evt_1_42");
    ev->timestamp = kT0;
    ev->keyId = QStringLiteral("k1");
    ev->provider = QStringLiteral("openai");
    ev->modelId = QStringLiteral("gpt-4o");
    ev->task = QStringLiteral("chat");
    ev->toolId = QStringLiteral("chat");
    ev->inputTokens = 1200;
    ev->outputTokens = 300;
    ev->cachedInputTokens = 1000;
    ev->costUsd = 0.0125;
    ev->latencyMs = 870;
    ev->status = QStringLiteral("truncated");
    ev->errorCode = QStringLiteral("TRUNCATED");

    auto log = std::make_shared<AiCallLog>();
    log->id = QStringLiteral("7f1c");
    log->timestamp = kT0;
    log->toolId = QStringLiteral("medicine");
    log->task = QStringLiteral("renal_dose");
    log->success = true;
    log->cacheHit = true;
    log->detail = QStringLiteral("src:local;rules=3");
    log->tokenCount = 0;
    log->patientIdHash = QStringLiteral("0123456789abcdef");

    auto entry = std::make_shared<AiPromptCacheEntry>(QString(64, u'a'), QStringLiteral("## Plan"), kT0, 60,
                                                      std::nullopt, QStringLiteral("rheumatology.imaging.v1"), 2,
                                                      kT0.addSecs(5));
    {
        auto events = test::run(engine.openBox<AiUsageEvent>(QStringLiteral("ai_usage_events")));
        auto logs = test::run(engine.openBox<AiCallLog>(QStringLiteral("ai_call_log")));
        auto cache = test::run(engine.openBox<AiPromptCacheEntry>(QStringLiteral("ai_prompt_cache")));
        test::run(events->put(ev->id, ev));
        test::run(logs->put(0, log));
        test::run(cache->put(entry->cacheKey, entry));
        // The cache service counts a serve in place and saves the entry again.
        entry->hitCount += 1;
        test::run(entry->save());
        test::run(events->close());
        test::run(logs->close());
        test::run(cache->close());
    }
    auto events = test::run(engine.openBox<AiUsageEvent>(QStringLiteral("ai_usage_events")));
    auto logs = test::run(engine.openBox<AiCallLog>(QStringLiteral("ai_call_log")));
    auto cache = test::run(engine.openBox<AiPromptCacheEntry>(QStringLiteral("ai_prompt_cache")));

    auto e = events->get(ev->id);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->timestamp, kT0);
    EXPECT_FALSE(e->userId);
    EXPECT_EQ(e->keyId, ev->keyId);
    EXPECT_EQ(e->provider, ev->provider);
    EXPECT_EQ(e->modelId, ev->modelId);
    EXPECT_EQ(e->task, ev->task);
    EXPECT_EQ(e->toolId, ev->toolId);
    EXPECT_EQ(e->inputTokens, 1200);
    EXPECT_EQ(e->outputTokens, 300);
    EXPECT_EQ(e->cachedInputTokens, 1000);
    EXPECT_DOUBLE_EQ(e->costUsd, 0.0125);
    EXPECT_EQ(e->latencyMs, 870);
    EXPECT_EQ(e->status, ev->status);
    EXPECT_EQ(e->errorCode, ev->errorCode);

    auto l = logs->get(0);
    ASSERT_TRUE(l);
    EXPECT_EQ(l->toolId, log->toolId);
    EXPECT_EQ(l->task, log->task);
    EXPECT_TRUE(l->success);
    EXPECT_EQ(l->latencyMs, 0);
    EXPECT_TRUE(l->cacheHit);
    EXPECT_EQ(l->detail, log->detail);
    EXPECT_EQ(l->tokenCount, 0);
    EXPECT_EQ(l->patientIdHash, log->patientIdHash);

    auto c = cache->get(entry->cacheKey);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->response, entry->response);
    EXPECT_EQ(c->createdAt, kT0);
    EXPECT_EQ(c->ttlSeconds, 60);
    EXPECT_EQ(c->hitCount, 3);
    EXPECT_EQ(c->lastHitAt, kT0.addSecs(5));
    EXPECT_FALSE(c->toolId);
    EXPECT_EQ(c->promptId, entry->promptId);
}

// These records have no read defaults: a stored entry missing a required field is unreadable.
TEST(AiBookkeepingAdapters, RequiredFieldsHaveNoDefaults)
{
    Bytes usage;
    usage.u8(76 + 32).u8(12);
    usage.field(0).text("evt").field(1).dateTime(kT0).field(4).text("openai").field(5).text("m");
    usage.field(6).text("default").field(7).text("default").field(8).integer(0).field(9).integer(0);
    usage.field(10).integer(0).field(11).number(0).field(12).integer(0).field(14).null();
    EXPECT_THROW(test::decode(registry(), usage.bytes()), hoardex::HoardexTypeError);  // no status

    Bytes cache;
    cache.u8(66 + 32).u8(3).field(0).text("k").field(1).text("r").field(2).dateTime(kT0);
    EXPECT_THROW(test::decode(registry(), cache.bytes()), hoardex::HoardexTypeError);  // no ttl, no hit count

    Bytes cut;
    cut.u8(81 + 32).u8(10).field(0).text("id");
    try {
        test::decode(registry(), cut.bytes());
        FAIL() << "expected a range error";
    } catch (const hoardex::HoardexRangeError &e) {
        EXPECT_EQ(e.text(), QStringLiteral("Not enough bytes available."));
    }
}

TEST(AiPromptCacheEntry, ExpiresAfterWholeSecondsBeyondItsTimeToLive)
{
    const AiPromptCacheEntry e(QStringLiteral("k"), QStringLiteral("r"), kT0, 60, std::nullopt, std::nullopt);
    EXPECT_EQ(e.expiresAt(), kT0.addSecs(60));
    EXPECT_FALSE(e.isExpiredAt(kT0));
    EXPECT_FALSE(e.isExpiredAt(kT0.addMSecs(60900)));
    EXPECT_TRUE(e.isExpiredAt(kT0.addSecs(61)));
    EXPECT_FALSE(e.isExpiredAt(kT0.addSecs(-3600)));  // clock set back

    const AiPromptCacheEntry old(QStringLiteral("k"), QStringLiteral("r"), QDateTime::currentDateTime().addSecs(-120),
                                 60, std::nullopt, std::nullopt);
    EXPECT_TRUE(old.isExpired());
}

TEST(AiPromptCacheEntry, ResponsePreview)
{
    const QString l140 = QString(140, u'a');
    struct Case
    {
        QString response;
        QString preview;
    };
    const Case cases[] = {
        {"\n\n  ## **Assessment and plan**  \nbody", "Assessment and plan"},
        {"#Heading", "Heading"},
        {"**bold only at start\nx", "bold only at start"},
        {" \n\t \n", "(empty response)"},
        {"", "(empty response)"},
        {"first\nsecond", "first"},
        {l140, l140},
        {l140 + "b", l140 + QChar(0x2026)},
    };
    for (const Case &c : cases) {
        const AiPromptCacheEntry e(QStringLiteral("k"), c.response, kT0, 1, std::nullopt, std::nullopt);
        EXPECT_EQ(e.responsePreview(), c.preview) << c.response.toStdString();
    }
}

TEST(AiProviderKey, StoredFormsOfWizardEntries)
{
    EXPECT_FALSE(AiProviderKey::normalizedBaseUrl(QStringLiteral("")));
    EXPECT_EQ(AiProviderKey::normalizedBaseUrl(QStringLiteral("http://localhost:11434")),
              QStringLiteral("http://localhost:11434"));
    EXPECT_FALSE(AiProviderKey::normalizedTasks({}));
    EXPECT_EQ(AiProviderKey::normalizedTasks({"scribe", "chat", "ocr"}), (QStringList{"chat", "ocr", "scribe"}));

    // Absent task list and base URL are stored as null, not as an empty list or text.
    auto k = sampleKey();
    k->tasks = AiProviderKey::normalizedTasks({});
    auto back = test::decode(registry(), test::encode(registry(), HoardexValue(k))).as<AiProviderKey>();
    EXPECT_FALSE(back->tasks);
    EXPECT_FALSE(back->baseUrl);
}

TEST(AiProviderKey, RoundTripsThroughTheEncryptedBoxWithoutClearCredential)
{
    test::TempDir dir;
    hoardex::HoardexImpl engine;
    engine.init(dir.path());
    auto k = sampleKey();
    k->stampedAt = kT0.addDays(1);
    {
        auto box = test::run(openAiProviderKeyBox(engine, cipher()));
        test::run(box->put(k->id, k));
        test::run(box->close());
    }
    const QByteArray onDisk = allBoxFiles(dir.path());
    ASSERT_FALSE(onDisk.isEmpty());
    EXPECT_FALSE(onDisk.contains(kSecret.toUtf8()));
    EXPECT_FALSE(onDisk.contains(QByteArrayLiteral("Clinic key")));

    auto box = test::run(openAiProviderKeyBox(engine, cipher()));
    auto back = box->get(k->id);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->provider, k->provider);
    EXPECT_EQ(back->label, k->label);
    EXPECT_EQ(back->credential, kSecret);
    EXPECT_FALSE(back->baseUrl);
    EXPECT_EQ(back->defaultModel, k->defaultModel);
    EXPECT_TRUE(back->enabled);
    EXPECT_EQ(back->createdAt, kT0);
    EXPECT_EQ(back->stampedAt, k->stampedAt);
    EXPECT_EQ(back->monthlyBudgetUsd, 25.5);
    EXPECT_EQ(back->tasks, (QStringList{"chat", "scribe"}));
}

TEST(AiProviderKey, BoxCannotBeOpenedWithoutACipher)
{
    test::TempDir dir;
    hoardex::HoardexImpl engine;
    engine.init(dir.path());
    try {
        test::run(openAiProviderKeyBox(engine, nullptr));
        FAIL() << "expected a refusal";
    } catch (const hoardex::HoardexError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("\"ai_provider_keys\"")));
        EXPECT_TRUE(e.message().contains(QStringLiteral("cipher")));
    }
    EXPECT_FALSE(engine.isBoxOpen(QStringLiteral("ai_provider_keys")));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST(AiProviderKey, CredentialNeverReachesDebugOutputOrReadErrors)
{
    const auto k = sampleKey();
    QString printed;
    QDebug(&printed) << *k;
    EXPECT_FALSE(printed.contains(kSecret));
    EXPECT_TRUE(printed.contains(QStringLiteral("<hidden>")));
    EXPECT_TRUE(printed.contains(QStringLiteral("Clinic key")));

    // Everything a message handler would see when a log line carries the record.
    QStringList logged;
    static QStringList *sink = nullptr;
    sink = &logged;
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &msg) { sink->append(msg); });
    qWarning() << "AiKeyVault.save:" << *k;
    qInstallMessageHandler(previous);
    ASSERT_EQ(logged.size(), 1);
    EXPECT_FALSE(logged[0].contains(kSecret));

    // A damaged entry names the field and its kind, never the stored texts.
    Bytes damaged;
    damaged.u8(75 + 32).u8(11);
    damaged.field(0).text("1").field(1).text("anthropic").field(2).text("Clinic key").field(3).text(kSecret);
    damaged.field(4).null().field(5).integer(7).field(6).boolean(true).field(7).dateTime(kT0);
    damaged.field(8).null().field(9).null().field(10).null();
    try {
        test::decode(registry(), damaged.bytes());
        FAIL() << "expected a type error";
    } catch (const hoardex::HoardexTypeError &e) {
        EXPECT_FALSE(e.text().contains(kSecret));
        EXPECT_TRUE(e.text().contains(QStringLiteral("field 5")));
    }
}
