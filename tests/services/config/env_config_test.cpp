#include "services/config/dotenv.h"
#include "services/config/env_config.h"

#include <gtest/gtest.h>

using orvanta::DotEnv;
using orvanta::EnvConfig;

namespace {

class EnvConfigTest : public ::testing::Test
{
protected:
    void SetUp() override { EnvConfig::resetForTesting(); }
    void TearDown() override
    {
        EnvConfig::resetForTesting();
        qunsetenv("AI_DEMO_API_KEY");
    }
};

struct Case
{
    const char *name;
    std::optional<QString> file;     // file text; nullopt = no file loaded
    std::optional<QString> override; // runtime override of the key
    QString key;
    QString fallback;
    QString expectedText;
};

TEST_F(EnvConfigTest, TextPrecedenceOverrideThenFileThenDefault)
{
    const Case cases[] = {
        {"default only", std::nullopt, std::nullopt, "API_VERSION", "v1", "v1"},
        {"file beats default", QString("API_VERSION=v2\n"), std::nullopt, "API_VERSION", "v1", "v2"},
        {"override beats file", QString("API_VERSION=v2\n"), QString("v3"), "API_VERSION", "v1", "v3"},
        {"empty override wins", QString("API_VERSION=v2\n"), QString(""), "API_VERSION", "v1", ""},
        {"empty file value wins", QString("API_VERSION=\n"), std::nullopt, "API_VERSION", "v1", ""},
        {"key absent from file", QString("OTHER=x\n"), std::nullopt, "API_VERSION", "v1", "v1"},
        {"empty file counts as not loaded", QString(""), std::nullopt, "API_VERSION", "v1", "v1"},
        {"override untrimmed", std::nullopt, QString(" a "), "API_VERSION", "v1", " a "},
    };
    for (const Case &c : cases) {
        EnvConfig::resetForTesting();
        if (c.file)
            EnvConfig::initFromText(*c.file);
        if (c.override)
            EnvConfig::setRuntimeOverride(c.key, c.override);
        EXPECT_EQ(EnvConfig::_getEnv(c.key, c.fallback), c.expectedText) << c.name;
    }
}

TEST_F(EnvConfigTest, SwitchIsTrueOnlyForTrueInAnyCase)
{
    struct SwitchCase
    {
        const char *name;
        std::optional<QString> fileValue;
        std::optional<QString> override;
        bool fallback;
        bool expected;
    };
    const SwitchCase cases[] = {
        {"default true", std::nullopt, std::nullopt, true, true},
        {"file TRUE with blanks", QString("  TRUE  "), std::nullopt, false, true},
        {"file yes is false", QString("yes"), std::nullopt, true, false},
        {"file 1 is false", QString("1"), std::nullopt, true, false},
        {"override TrUe", QString("false"), QString("TrUe"), false, true},
        {"override with blanks is false", QString("true"), QString(" TRUE "), true, false},
        {"override empty is false, not default", std::nullopt, QString(""), true, false},
    };
    for (const SwitchCase &c : cases) {
        EnvConfig::resetForTesting();
        if (c.fileValue)
            EnvConfig::initFromText(QStringLiteral("ENABLE_MAIL=\"") + *c.fileValue + QStringLiteral("\"\n"));
        if (c.override)
            EnvConfig::setRuntimeOverride(QStringLiteral("ENABLE_MAIL"), c.override);
        EXPECT_EQ(EnvConfig::_getEnvBool(QStringLiteral("ENABLE_MAIL"), c.fallback), c.expected) << c.name;
    }
}

TEST_F(EnvConfigTest, GettersAndDerivedValues)
{
    EXPECT_EQ(EnvConfig::apiV1BaseUrl(), QString::fromLatin1(EnvConfig::kDefaultApiBaseUrl) + "/api/v1");
    EXPECT_TRUE(EnvConfig::enableSyncPoke());
    EXPECT_EQ(EnvConfig::reverbAppKey().size(), 32);

    EnvConfig::initFromText("SCRIBE_CHUNK_MINUTES=abc\nREVERB_APP_KEY=\nENABLE_MAIL= TRUE \n");
    EXPECT_EQ(EnvConfig::scribeChunkMinutes(), 8);
    EXPECT_FALSE(EnvConfig::enableSyncPoke()) << "an empty app key turns the socket off";
    EXPECT_TRUE(EnvConfig::enableMail());
    EnvConfig::setRuntimeOverride("ENABLE_MAIL", QString(" TRUE "));
    EXPECT_FALSE(EnvConfig::enableMail());
    EnvConfig::setRuntimeOverride("ENABLE_MAIL", std::nullopt);
    EXPECT_TRUE(EnvConfig::enableMail()) << "removing the override restores the file value";

    EnvConfig::setRuntimeOverride("API_BASE_URL", QString());
    EXPECT_EQ(EnvConfig::apiBaseUrl(), QString());
}

TEST_F(EnvConfigTest, SecretsNeverComeFromTheShippedFile)
{
    EnvConfig::initFromText("AI_DEMO_API_KEY=shipped-secret\nOLLAMA_API_KEY=shipped\n");
    EXPECT_EQ(EnvConfig::optionalEnv("AI_DEMO_API_KEY"), std::nullopt);
    EXPECT_EQ(EnvConfig::ollamaApiKey(), QString());

    qputenv("AI_DEMO_API_KEY", "from-env");
    EXPECT_EQ(EnvConfig::optionalEnv("AI_DEMO_API_KEY"), QString("from-env"));
    EnvConfig::setRuntimeOverride("AI_DEMO_API_KEY", QString("from-settings"));
    EXPECT_EQ(EnvConfig::optionalEnv("AI_DEMO_API_KEY"), QString("from-settings"));
}

TEST_F(EnvConfigTest, CertificateChecksTurnOffOnlyInADevelopmentBuild)
{
    EXPECT_TRUE(EnvConfig::certificateChecksOn(true, true));
    EXPECT_TRUE(EnvConfig::certificateChecksOn(true, false));
    EXPECT_TRUE(EnvConfig::certificateChecksOn(false, false));
    EXPECT_FALSE(EnvConfig::certificateChecksOn(false, true));
}

TEST_F(EnvConfigTest, SummaryMasksUrlSecrets)
{
    EnvConfig::setRuntimeOverride("AI_LIVE_ENDPOINT", QString("https://user:pw@ai.example/chat?key=abc123"));
    const QString summary = EnvConfig::configSummary().join('\n');
    EXPECT_FALSE(summary.contains("abc123"));
    EXPECT_FALSE(summary.contains("pw@"));
    EXPECT_TRUE(summary.contains("AI Endpoint: https://ai.example/chat?key=***"));
    EXPECT_EQ(EnvConfig::configSummary().size(), 11);
}

// The password and the token follow API_BASE_URL and QR_LOGIN_ORIGIN, update installers
// UPDATE_CHECK_URL: a command line may point them only at https or at this machine.
TEST_F(EnvConfigTest, CommandLineOriginsMustBeSecure)
{
    struct Pair
    {
        const char *pair;
        bool applied;
    };
    const Pair pairs[] = {
        {"API_BASE_URL=https://rx.example.org", true},
        {"API_BASE_URL=http://127.0.0.1:8787", true},
        {"API_BASE_URL=http://localhost:8787", true},
        {"QR_LOGIN_ORIGIN=http://[::1]:8787", true},
        {"API_BASE_URL=http://rx.example.org", false},
        {"QR_LOGIN_ORIGIN=http://192.168.1.20", false},
        {"UPDATE_CHECK_URL=ftp://rx.example.org/version", false},
        {"UPDATE_CHECK_URL=not a url", false},
        {"API_BASE_URL=http://127.0.0.1.rx.example.org", false},
        {"REVERB_PORT=8080", true},
        {"OLLAMA_API_KEY=abc", false},
        {"=x", false},
    };
    for (const Pair &p : pairs) {
        SCOPED_TRACE(p.pair);
        EnvConfig::resetForTesting();
        const QString pair = QString::fromLatin1(p.pair);
        const QStringList refused = EnvConfig::applyCommandLine({"orvanta_rx", "--config", pair});
        const QString key = pair.left(pair.indexOf('='));
        EXPECT_EQ(refused.isEmpty(), p.applied) << refused.join('\n').toStdString();
        EXPECT_EQ(EnvConfig::runtimeOverride(key).has_value(), p.applied && !key.isEmpty());
        if (!p.applied && EnvConfig::isOriginKey(key)) {
            ASSERT_EQ(refused.size(), 1);
            EXPECT_TRUE(refused[0].startsWith("Refused --config " + key + ": the address must be https"));
            EXPECT_FALSE(refused[0].contains(pair.mid(pair.indexOf('=') + 1))) << "the value is not echoed";
        }
    }
    EXPECT_EQ(EnvConfig::applyCommandLine({"orvanta_rx", "--config"}).size(), 1);
}

TEST(DotEnvTest, ParsesQuotesCommentsAndReferences)
{
    const auto v = DotEnv::parse(QStringLiteral(
        "# comment\n"
        "export A=1 # trailing\n"
        "B = 'x # y' tail\n"
        "C=\"line\\nnext \\\"q\\\" $A ${A}\"\n"
        "D=$A-\\$A-${MISSING}\n"
        "E='$A \\'s'\n"
        "A=2\n"
        "=novalue\n"
        "NOEQUALS\n"
        "F=\"\"\n"));
    EXPECT_EQ(v.value("A"), "1") << "first definition wins";
    EXPECT_EQ(v.value("B"), "x # y");
    EXPECT_EQ(v.value("C"), "line\nnext \"q\" 1 1");
    EXPECT_EQ(v.value("D"), "1-$A-");
    EXPECT_EQ(v.value("E"), "$A 's");
    EXPECT_FALSE(v.contains("NOEQUALS"));
    EXPECT_FALSE(v.contains(""));
    EXPECT_EQ(v.value("F"), "\"\"") << "quotes with nothing between are kept as written";
}

} // namespace
