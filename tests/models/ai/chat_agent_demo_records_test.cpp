#include "models/ai/agent_result_cache.h"
#include "models/ai/demo_scenario.h"
#include "models/ai/scrivet_chat_session.h"
#include "models/json_error.h"
#include "models/sync/record_bytes.h"

#include "hoardex/crypto/hoardex_aes_cipher.h"

#include "support/test_support.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace orvanta;
using hoardex::HoardexValue;
using orvanta::test::Bytes;

namespace {

const QDateTime kT0 = QDateTime::fromMSecsSinceEpoch(1765000000000, Qt::UTC);

hoardex::HoardexImpl &registry()
{
    static hoardex::HoardexImpl engine;
    registerAdapterOnce<ScrivetChatSessionAdapter>(engine);
    registerAdapterOnce<AgentResultCacheAdapter>(engine);
    return engine;
}

QJsonObject parse(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

} // namespace

TEST(ScrivetChatSessionAdapter, WritesSevenNumberedFields)
{
    auto s = std::make_shared<ScrivetChatSession>(QStringLiteral("scrivetchat_1"), kT0, kT0.addSecs(9));
    s->patientId = QStringLiteral("p-1");
    Bytes expected;
    expected.u8(80 + 32).u8(7);
    expected.field(0).text("scrivetchat_1").field(1).text("").field(2).dateTime(kT0).field(3).dateTime(kT0.addSecs(9));
    expected.field(4).text("[]").field(5).text("p-1").field(6).null();
    EXPECT_EQ(test::encode(registry(), HoardexValue(s)).toHex(' ').toStdString(),
              expected.bytes().toHex(' ').toStdString());

    // Required: the id and both times.
    Bytes noUpdate;
    noUpdate.u8(80 + 32).u8(2).field(0).text("c").field(2).dateTime(kT0);
    EXPECT_THROW(test::decode(registry(), noUpdate.bytes()), hoardex::HoardexTypeError);
    Bytes minimal;
    minimal.u8(80 + 32).u8(3).field(0).text("c").field(2).dateTime(kT0).field(3).dateTime(kT0);
    auto back = test::decode(registry(), minimal.bytes()).as<ScrivetChatSession>();
    EXPECT_EQ(back->title, QStringLiteral(""));
    EXPECT_EQ(back->messagesJson, QStringLiteral("[]"));
    EXPECT_FALSE(back->rollingSummary);
}

TEST(ScrivetChatSession, MessagesReadOrGiveNothing)
{
    ScrivetChatSession s(QStringLiteral("scrivetchat_1"), kT0, kT0);
    EXPECT_TRUE(s.messages().isEmpty());

    s.messagesJson = QStringLiteral(
        R"([{"role": "user", "content": "BP plan?", "timestamp": "2026-12-17T09:00:00.000"},
            {"role": "assistant", "content": "Start amlodipine.", "followUpQuestions": ["Dose?"],
             "timestamp": "garbled", "rating": 1, "source": "cloud", "costUsd": 0.002, "totalTokens": 812}])");
    const QList<ChatMessageDto> messages = s.messages();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[0].role, QStringLiteral("user"));
    EXPECT_EQ(messages[0].timestamp, QDateTime(QDate(2026, 12, 17), QTime(9, 0)));
    EXPECT_EQ(messages[1].followUpQuestions, QStringList{QStringLiteral("Dose?")});
    EXPECT_TRUE(messages[1].timestamp.isValid());  // unparsable: the time of reading
    EXPECT_EQ(messages[1].totalTokens, 812);
    EXPECT_EQ(messages[0].rating, 0);
    EXPECT_EQ(messages[1].rating, 1);

    for (const char *damaged : {"[{\"role\": \"user\"", "{\"role\": \"user\"}", "[{\"role\": \"user\"}, 3]",
                                "[{\"role\": \"user\"}, {\"content\": 5}]", "", "null"}) {
        s.messagesJson = QString::fromUtf8(damaged);
        EXPECT_TRUE(s.messages().isEmpty()) << damaged;
    }
}

TEST(AgentResultCacheAdapter, RoundTripThroughAnEncryptedBoxAndOlderEntries)
{
    test::TempDir dir;
    hoardex::HoardexImpl engine;
    engine.init(dir.path());
    registerAdapterOnce<AgentResultCacheAdapter>(engine);
    registerAdapterOnce<ScrivetChatSessionAdapter>(engine);
    auto cipher = std::make_shared<hoardex::HoardexAesCipher>(QByteArray(32, '\x05'));

    auto c = std::make_shared<AgentResultCache>();
    c->patientId = QStringLiteral("p-1");
    c->prepDate = QStringLiteral("2026-12-18");
    c->contextHash = QStringLiteral("0a1b2c3d");
    c->preDxOptions = {QStringLiteral("Uncontrolled HTN")};
    c->scoringToolIds = {QStringLiteral("chads_vasc")};
    c->likelyNextQuestions = {QStringLiteral("Home BP?")};
    c->guidelineRefs = {QStringLiteral("ESC 2024 s.7")};
    c->redFlags = {QStringLiteral("Chest pain")};
    c->generatedAt = kT0;
    c->expiresAt = kT0.addDays(1);
    c->schemaVersion = QStringLiteral("1.1");
    c->failureCount = 2;
    c->failureReason = QStringLiteral("timeout");
    c->recommendedInvestigations = {QStringLiteral("Serum creatinine")};
    c->drugInteractionRisk = {QStringLiteral("ramipril + spironolactone")};

    auto chat = std::make_shared<ScrivetChatSession>(QStringLiteral("scrivetchat_2"), kT0, kT0.addSecs(1));
    chat->title = QStringLiteral("BP plan?");
    chat->messagesJson = QStringLiteral(R"([{"role":"user","content":"BP plan?"}])");
    chat->rollingSummary = QStringLiteral("Asked about BP.");
    const QString key = QStringLiteral("p-1_2026-12-18");
    {
        auto box = test::run(engine.openBox<AgentResultCache>(QStringLiteral("agent_result_cache"), cipher));
        auto chats = test::run(engine.openBox<ScrivetChatSession>(QStringLiteral("scrivet_sessions"), cipher));
        test::run(box->put(key, c));
        test::run(chats->put(chat->id, chat));
        test::run(box->close());
        test::run(chats->close());
    }
    auto box = test::run(engine.openBox<AgentResultCache>(QStringLiteral("agent_result_cache"), cipher));
    auto back = box->get(key);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->patientId, c->patientId);
    EXPECT_EQ(back->prepDate, c->prepDate);
    EXPECT_EQ(back->contextHash, c->contextHash);
    EXPECT_EQ(back->preDxOptions, c->preDxOptions);
    EXPECT_EQ(back->scoringToolIds, c->scoringToolIds);
    EXPECT_EQ(back->likelyNextQuestions, c->likelyNextQuestions);
    EXPECT_EQ(back->guidelineRefs, c->guidelineRefs);
    EXPECT_EQ(back->redFlags, c->redFlags);
    EXPECT_EQ(back->generatedAt, kT0);
    EXPECT_EQ(back->expiresAt, kT0.addDays(1));
    EXPECT_EQ(back->schemaVersion, QStringLiteral("1.1"));
    EXPECT_EQ(back->failureCount, 2);
    EXPECT_EQ(back->failureReason, c->failureReason);
    EXPECT_EQ(back->recommendedInvestigations, c->recommendedInvestigations);
    EXPECT_EQ(back->drugInteractionRisk, c->drugInteractionRisk);

    auto chats = test::run(engine.openBox<ScrivetChatSession>(QStringLiteral("scrivet_sessions"), cipher));
    auto chatBack = chats->get(chat->id);
    ASSERT_TRUE(chatBack);
    EXPECT_EQ(chatBack->title, chat->title);
    EXPECT_EQ(chatBack->updatedAt, kT0.addSecs(1));
    EXPECT_EQ(chatBack->messagesJson, chat->messagesJson);
    EXPECT_EQ(chatBack->rollingSummary, chat->rollingSummary);
    EXPECT_FALSE(chatBack->patientId);

    // An entry from before fields 10, 13 and 14, without its times.
    Bytes old;
    old.u8(82 + 32).u8(3).field(0).text("p-2").field(3).textList({"Asthma"}).field(11).integer(3);
    auto older = test::decode(registry(), old.bytes()).as<AgentResultCache>();
    EXPECT_EQ(older->schemaVersion, QStringLiteral("1.0"));
    EXPECT_TRUE(older->recommendedInvestigations.isEmpty());
    EXPECT_TRUE(older->drugInteractionRisk.isEmpty());
    EXPECT_EQ(older->failureCount, 3);
    EXPECT_FALSE(older->failureReason);
    EXPECT_TRUE(older->isExpiredAt(QDateTime::currentDateTime().addMSecs(1)));

    Bytes wrong;
    wrong.u8(82 + 32).u8(1).field(11).text("3");
    EXPECT_THROW(test::decode(registry(), wrong.bytes()), hoardex::HoardexTypeError);
}

TEST(AgentResultCache, ExpiresOnlyAfterItsTime)
{
    AgentResultCache c;
    c.expiresAt = kT0;
    EXPECT_FALSE(c.isExpiredAt(kT0));
    EXPECT_TRUE(c.isExpiredAt(kT0.addMSecs(1)));
    EXPECT_FALSE(c.isExpiredAt(kT0.addSecs(-1)));
    c.expiresAt = QDateTime::currentDateTime().addSecs(3600);
    EXPECT_FALSE(c.isExpired());
}

TEST(DemoScenario, ReadsDefaultsInputsAndSwitches)
{
    const DemoScenario s = DemoScenario::fromJson(parse(R"({
        "id": "ra_early", "label": "Early RA", "description": "Small-joint synovitis", "tags": ["ra", "early"],
        "inputs": {"esr": 42, "crp": 1.5, "rf": "positive", "note": null, "flag": true},
        "comorbidities": {"htn": true, "dm": "true", "ckd": 1, "copd": null, "ihd": false}})"));
    EXPECT_EQ(s.severity, QStringLiteral("moderate"));
    EXPECT_EQ(s.ageBand, QStringLiteral("adult"));
    EXPECT_EQ(s.tags, (QStringList{"ra", "early"}));
    EXPECT_EQ(s.inputs, (DemoScenario::Inputs{{"esr", "42"}, {"crp", "1.5"}, {"rf", "positive"}, {"note", ""},
                                              {"flag", "true"}}));
    EXPECT_EQ(s.comorbidities,
              (DemoScenario::Comorbidities{{"htn", true}, {"dm", false}, {"ckd", false}, {"copd", false}, {"ihd", false}}));

    const DemoScenario nulls = DemoScenario::fromJson(
        parse(R"({"id": null, "severity": null, "tags": null, "inputs": null, "comorbidities": null})"));
    EXPECT_EQ(nulls, DemoScenario{});

    for (const char *bad : {R"({"label": 3})", R"({"tags": "ra"})", R"({"tags": ["ra", 2]})", R"({"inputs": [1]})",
                            R"({"comorbidities": "htn"})", R"({"age_band": false})"})
        EXPECT_THROW(DemoScenario::fromJson(parse(bad)), FormatError) << bad;
}

TEST(DemoScenario, CopyWithKeepsOrReplacesComorbidities)
{
    DemoScenario s;
    s.id = QStringLiteral("gout");
    s.tags = {QStringLiteral("gout")};
    s.severity = QStringLiteral("severe");
    s.inputs = {{QStringLiteral("urate"), QStringLiteral("9.1")}};
    s.comorbidities = {{QStringLiteral("ckd"), true}};

    const DemoScenario filled = s.copyWith({{QStringLiteral("urate"), QStringLiteral("7.0")}});
    EXPECT_EQ(filled.inputs.value(QStringLiteral("urate")), QStringLiteral("7.0"));
    EXPECT_EQ(filled.comorbidities, s.comorbidities);
    EXPECT_EQ(filled.id, s.id);
    EXPECT_EQ(filled.tags, s.tags);
    EXPECT_EQ(filled.severity, s.severity);

    const DemoScenario other = s.copyWith({}, DemoScenario::Comorbidities{});
    EXPECT_TRUE(other.inputs.isEmpty());
    EXPECT_TRUE(other.comorbidities.isEmpty());
}
