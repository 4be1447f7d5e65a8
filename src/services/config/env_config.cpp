#include "services/config/env_config.h"

#include "services/config/dotenv.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QUrl>
#include <QUrlQuery>

namespace orvanta {

namespace {

struct State
{
    QHash<QString, QString> overrides;
    QHash<QString, QString> file;
    bool loadAttempted = false;
    bool loadSucceeded = false;
};

State &state()
{
    static State s;
    return s;
}

bool fileUsable() { return state().loadAttempted && state().loadSucceeded; }

// Where a key's value comes from below the overrides: the file, or, for secrets, the
// process environment.
std::optional<QString> lowerValue(const QString &key)
{
    if (EnvConfig::isSecretKey(key)) {
        const QByteArray name = key.toUtf8();
        if (qEnvironmentVariableIsSet(name.constData()))
            return qEnvironmentVariable(name.constData());
        return std::nullopt;
    }
    if (!fileUsable())
        return std::nullopt;
    const auto it = state().file.constFind(key);
    if (it == state().file.constEnd())
        return std::nullopt;
    return *it;
}

QString s(const char *text) { return QString::fromUtf8(text); }
QString boolText(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }

QString maskUrl(const QString &text)
{
    QUrl url(text);
    if (!url.isValid() || url.scheme().isEmpty())
        return text;
    url.setUserInfo(QString());
    if (url.hasQuery()) {
        QUrlQuery query(url);
        auto items = query.queryItems();
        for (auto &item : items)
            item.second = QStringLiteral("***");
        query.setQueryItems(items);
        url.setQuery(query);
    }
    return url.toString();
}

void loadText(const QString &text)
{
    State &st = state();
    st.loadAttempted = true;
    st.file.clear();
    st.loadSucceeded = !text.isEmpty();
    if (!st.loadSucceeded)
        return;
    st.file = DotEnv::parse(text);
    for (auto it = st.file.begin(); it != st.file.end();) {
        if (EnvConfig::isSecretKey(it.key())) {
            qWarning().noquote() << "EnvConfig: ignoring secret key " + it.key()
                                        + " in the shipped configuration file; set it in the settings or the environment";
            it = st.file.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace

QString EnvConfig::defaultFilePath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(".env"));
}

QCoro::Task<void> EnvConfig::init()
{
    if (!state().loadAttempted)
        initFromFile(defaultFilePath());
    co_return;
}

void EnvConfig::initFromFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        state().loadAttempted = true;
        state().loadSucceeded = false;
        state().file.clear();
        return;
    }
    loadText(QString::fromUtf8(file.readAll()));
}

void EnvConfig::initFromText(const QString &text) { loadText(text); }

bool EnvConfig::isSecretKey(const QString &key)
{
    return key.endsWith(QLatin1String("_API_KEY")) || key.endsWith(QLatin1String("_SECRET"))
           || key.endsWith(QLatin1String("_TOKEN"));
}

bool EnvConfig::isLoopbackHost(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

bool EnvConfig::isSecureOrigin(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("https") || (scheme == QLatin1String("http") && isLoopbackHost(url.host()));
}

bool EnvConfig::isOriginKey(const QString &key)
{
    return key == QLatin1String("API_BASE_URL") || key == QLatin1String("QR_LOGIN_ORIGIN")
        || key == QLatin1String("UPDATE_CHECK_URL");
}

QStringList EnvConfig::applyCommandLine(const QStringList &arguments)
{
    QStringList refused;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments.at(i) != QLatin1String("--config"))
            continue;
        if (i + 1 >= arguments.size()) {
            refused << QStringLiteral("Ignored --config without KEY=VALUE");
            break;
        }
        const QString pair = arguments.at(++i);
        const qsizetype eq = pair.indexOf(QLatin1Char('='));
        const QString key = pair.left(eq > 0 ? eq : pair.size());
        const QString value = pair.mid(eq + 1);
        // Values are not repeated: they may carry user info.
        if (eq <= 0 || isSecretKey(key)) {
            refused << QStringLiteral("Ignored --config %1: expected a non-secret KEY=VALUE").arg(key);
            continue;
        }
        if (isOriginKey(key) && !isSecureOrigin(QUrl(value.trimmed()))) {
            refused << QStringLiteral("Refused --config %1: the address must be https (plain http only to this "
                                      "machine: 127.0.0.1, ::1 or localhost), since the password and the sign-in "
                                      "token go there")
                           .arg(key);
            continue;
        }
        setRuntimeOverride(key, value);
    }
    return refused;
}

QString EnvConfig::_getEnv(const QString &key, const QString &fallback)
{
    if (const auto o = runtimeOverride(key))
        return *o;
    return lowerValue(key).value_or(fallback);
}

bool EnvConfig::_getEnvBool(const QString &key, bool fallback)
{
    if (const auto o = runtimeOverride(key))
        return o->toLower() == QLatin1String("true");
    const auto v = lowerValue(key);
    if (!v)
        return fallback;
    return v->trimmed().toLower() == QLatin1String("true");
}

int EnvConfig::_getEnvInt(const QString &key, int fallback)
{
    bool ok = false;
    const int value = _getEnv(key, QString::number(fallback)).toInt(&ok, 10);
    return ok ? value : fallback;
}

std::optional<QString> EnvConfig::optionalEnv(const QString &key)
{
    if (const auto o = runtimeOverride(key))
        return o;
    return lowerValue(key);
}

std::optional<QString> EnvConfig::runtimeOverride(const QString &key)
{
    const auto it = state().overrides.constFind(key);
    if (it == state().overrides.constEnd())
        return std::nullopt;
    return *it;
}

void EnvConfig::setRuntimeOverride(const QString &key, const std::optional<QString> &value)
{
    if (value)
        state().overrides.insert(key, *value);
    else
        state().overrides.remove(key);
}

QStringList EnvConfig::configSummary()
{
    return {
        QStringLiteral("API Base URL: ") + maskUrl(_getEnv(s("API_BASE_URL"), s(kDefaultApiBaseUrl))),
        QStringLiteral("API Version: ") + apiVersion(),
        QStringLiteral("Environment: ") + environment(),
        QStringLiteral("AI Live Mode: ") + boolText(aiLiveMode()),
        QStringLiteral("AI Endpoint: ") + maskUrl(aiLiveEndpoint()),
        QStringLiteral("SSL Verification: ") + boolText(enableSslVerification()),
        QStringLiteral("Sync Enabled: ") + boolText(enableSync()),
        QStringLiteral("Sync Interval: ") + QString::number(syncIntervalMinutes()) + QStringLiteral("min"),
        QStringLiteral("AI Tools Enabled: ") + boolText(enableAiTools()),
        QStringLiteral("Auto Update Enabled: ") + boolText(enableAutoUpdate()),
        QStringLiteral("Debug Mode: ") + boolText(debugMode()),
    };
}

void EnvConfig::printConfig()
{
    for (const QString &line : configSummary())
        qDebug().noquote() << line;
}

bool EnvConfig::certificateChecksOn(bool sslVerificationSwitch, bool developmentBuild)
{
    return sslVerificationSwitch || !developmentBuild;
}

bool EnvConfig::isDevelopmentBuild()
{
#ifdef QT_NO_DEBUG
    return false;
#else
    return true;
#endif
}

bool EnvConfig::certificateChecksOnAtStart()
{
    const bool on = certificateChecksOn(enableSslVerification(), isDevelopmentBuild());
    if (!enableSslVerification()) {
        if (on)
            qWarning() << "EnvConfig: ENABLE_SSL_VERIFICATION=false is ignored in a release build; certificate checks stay on";
        else
            qWarning() << "EnvConfig: WARNING ENABLE_SSL_VERIFICATION=false in a development build: certificate checks may be off for this run";
    }
    return on;
}

// Backend, sync and update.
QString EnvConfig::apiBaseUrl() { return _getEnv(s("API_BASE_URL"), s(kDefaultApiBaseUrl)); }
QString EnvConfig::apiVersion() { return _getEnv(s("API_VERSION"), s("v1")); }
QString EnvConfig::apiV1BaseUrl() { return apiBaseUrl() + QStringLiteral("/api/") + apiVersion(); }
QString EnvConfig::authBaseUrl() { return apiBaseUrl() + QStringLiteral("/api/mobile/auth"); }
QString EnvConfig::environment() { return _getEnv(s("ENVIRONMENT"), s("production")); }
bool EnvConfig::debugMode() { return _getEnvBool(s("DEBUG_MODE"), false); }
bool EnvConfig::enableSslVerification() { return _getEnvBool(s("ENABLE_SSL_VERIFICATION"), true); }
bool EnvConfig::enableSync() { return _getEnvBool(s("ENABLE_SYNC"), true); }
int EnvConfig::syncIntervalMinutes() { return _getEnvInt(s("SYNC_INTERVAL_MINUTES"), 5); }
bool EnvConfig::enableSyncPoke()
{
    return _getEnvBool(s("ENABLE_SYNC_POKE"), true) && !reverbAppKey().isEmpty();
}
QString EnvConfig::reverbAppKey() { return _getEnv(s("REVERB_APP_KEY"), s(kDefaultReverbAppKey)); }
QString EnvConfig::reverbHost() { return _getEnv(s("REVERB_HOST"), s(kDefaultReverbHost)); }
int EnvConfig::reverbPort() { return _getEnvInt(s("REVERB_PORT"), 443); }
QString EnvConfig::reverbScheme() { return _getEnv(s("REVERB_SCHEME"), s("https")); }
QString EnvConfig::updateCheckUrl()
{
    return _getEnv(s("UPDATE_CHECK_URL"), apiBaseUrl() + QStringLiteral("/api/app/version"));
}
bool EnvConfig::enableAutoUpdate() { return _getEnvBool(s("ENABLE_AUTO_UPDATE"), true); }
bool EnvConfig::enableInvestigationResultSync() { return _getEnvBool(s("ENABLE_INVESTIGATION_RESULT_SYNC"), false); }

// Feature switches.
bool EnvConfig::enableResearchLab() { return _getEnvBool(s("ENABLE_RESEARCH_LAB"), false); }
bool EnvConfig::enableKnowledgeHub() { return _getEnvBool(s("ENABLE_KNOWLEDGE_HUB"), false); }
bool EnvConfig::enableMail() { return _getEnvBool(s("ENABLE_MAIL"), false); }
bool EnvConfig::enableMedicalCertificate() { return _getEnvBool(s("ENABLE_MEDICAL_CERTIFICATE"), true); }
bool EnvConfig::enablePatientHandout() { return _getEnvBool(s("ENABLE_PATIENT_HANDOUT"), true); }
bool EnvConfig::enableSummaryGenerator() { return _getEnvBool(s("ENABLE_SUMMARY_GENERATOR"), true); }
bool EnvConfig::enableAiPipeline() { return _getEnvBool(s("ENABLE_AI_PIPELINE"), true); }
bool EnvConfig::enableAiTools() { return _getEnvBool(s("ENABLE_AI_TOOLS"), true); }
bool EnvConfig::enableVantrelAgent() { return _getEnvBool(s("ENABLE_VANTREL_AGENT"), false); }
bool EnvConfig::enableDdiBackgroundRefresh() { return _getEnvBool(s("ENABLE_DDI_BACKGROUND_REFRESH"), false); }
bool EnvConfig::enableCndseEnergy() { return _getEnvBool(s("ENABLE_CNDSE_ENERGY"), true); }
bool EnvConfig::enableCndseBiomarkers() { return _getEnvBool(s("ENABLE_CNDSE_BIOMARKERS"), false); }
bool EnvConfig::enableCndseAlerts() { return _getEnvBool(s("ENABLE_CNDSE_ALERTS"), true); }
bool EnvConfig::enableMealPlannerConstraints() { return _getEnvBool(s("ENABLE_MEAL_PLANNER_CONSTRAINTS"), true); }
bool EnvConfig::enableWeightGoalHardLimits() { return _getEnvBool(s("ENABLE_WEIGHT_GOAL_HARD_LIMITS"), true); }
bool EnvConfig::enableDiseaseMealPlanner() { return _getEnvBool(s("ENABLE_DISEASE_MEAL_PLANNER"), true); }
bool EnvConfig::enableRagAtBoot() { return _getEnvBool(s("ENABLE_RAG_AT_BOOT"), false); }
bool EnvConfig::enableMonographsAtBoot() { return _getEnvBool(s("ENABLE_MONOGRAPHS_AT_BOOT"), false); }
bool EnvConfig::enableInvestigationReferenceAtBoot()
{
    return _getEnvBool(s("ENABLE_INVESTIGATION_REFERENCE_AT_BOOT"), false);
}

// AI and the scribe.
bool EnvConfig::aiLiveMode() { return _getEnvBool(s("AI_LIVE_MODE"), false); }
QString EnvConfig::aiLiveEndpoint() { return _getEnv(s("AI_LIVE_ENDPOINT"), apiV1BaseUrl() + QStringLiteral("/ai/chat")); }
QString EnvConfig::aiVisionModel() { return _getEnv(s("AI_VISION_MODEL"), s("gemini-3.8-flash")); }
QString EnvConfig::aiVisionFallbackModel() { return _getEnv(s("AI_VISION_FALLBACK_MODEL"), s("gemini-3.6-flash")); }
QString EnvConfig::geminiDefaultEndpoint()
{
    const QString fallback = _getEnv(s("AI_DEMO_ENDPOINT"),
                                     s(kGeminiOrigin) + QStringLiteral("/v1beta/models/gemini-3.8-flash:generateContent"));
    return _getEnv(s("GEMINI_DEFAULT_ENDPOINT"), fallback);
}
QString EnvConfig::ollamaApiKey() { return _getEnv(s("OLLAMA_API_KEY"), QString()); }
QString EnvConfig::aiScribeProxyUrl() { return _getEnv(s("AI_SCRIBE_PROXY_URL"), apiV1BaseUrl() + QStringLiteral("/ai/scribe")); }
QString EnvConfig::aiScribeModel() { return _getEnv(s("AI_SCRIBE_MODEL"), s("gemini-3.8-flash")); }
int EnvConfig::aiScribeMaxMinutes() { return _getEnvInt(s("AI_SCRIBE_MAX_MINUTES"), 10); }
QString EnvConfig::audioRecordingsDir() { return _getEnv(s("AUDIO_RECORDINGS_DIR"), QString()); }
int EnvConfig::scribeRmsThreshold() { return _getEnvInt(s("SCRIBE_RMS_THRESHOLD"), 150); }
int EnvConfig::scribeAudioSkipSeconds() { return _getEnvInt(s("SCRIBE_AUDIO_SKIP_SECONDS"), 0); }
int EnvConfig::scribeChunkMinutes() { return _getEnvInt(s("SCRIBE_CHUNK_MINUTES"), 8); }

void EnvConfig::resetForTesting()
{
    state() = State();
}

} // namespace orvanta
