#pragma once
// Deployment settings and feature switches, read only through these getters.
//
// A value comes from, in order: a runtime override (kept in memory, set by settings screens),
// the ".env" file shipped beside the program, then the getter's built-in default.
// - Text: returned as stored, untrimmed; an empty override or file value wins over the default.
// - Switch: true only for "true" in any letter case (file values are trimmed first, overrides
//   are not); anything else is false, not the default.
// - Integer: a decimal number, else the default.
//
// Secret keys (names ending in "_API_KEY", "_SECRET" or "_TOKEN") are never taken from the
// shipped file: a key shipped with the program would be everyone's key. They come from an
// override (the user's settings) or from the process environment.
//
// Everything runs on the event loop thread.

#include <QCoro/QCoroTask>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace orvanta {

class EnvConfig
{
public:
    // Loads the shipped file once (beside the program). Never fails: a missing, empty or
    // unreadable file leaves every key at its override or default.
    static QCoro::Task<void> init();
    // The same from a given file, or from text (tests, other installs).
    static void initFromFile(const QString &path);
    static void initFromText(const QString &text);
    static QString defaultFilePath();

    static QString _getEnv(const QString &key, const QString &fallback);
    static bool _getEnvBool(const QString &key, bool fallback);
    static int _getEnvInt(const QString &key, int fallback);
    static std::optional<QString> optionalEnv(const QString &key);

    static std::optional<QString> runtimeOverride(const QString &key);
    // nullopt removes the override.
    static void setRuntimeOverride(const QString &key, const std::optional<QString> &value);

    static bool isSecretKey(const QString &key);

    // Where a password or a token may go: an https URL with a host, or plain http to this
    // machine (127.0.0.1, ::1, localhost), which only a local test backend listens on.
    static bool isSecureOrigin(const QUrl &url);
    static bool isLoopbackHost(const QString &host);
    // The keys that say where sign-in, QR sign-in and update requests go.
    static bool isOriginKey(const QString &key);
    // Applies each "--config KEY=VALUE" of a command line as a runtime override for this run.
    // A pair is refused, with one line saying why, when it is malformed, names a secret key (a
    // command line is visible to every user) or gives an origin key an address that is not
    // secure (see isSecureOrigin). Returns those lines; empty when everything was applied.
    static QStringList applyCommandLine(const QStringList &arguments);

    // The configuration summary, one line each; URLs lose any user info and query values.
    static QStringList configSummary();
    static void printConfig();

    // Certificate checks stay on unless the switch is false in a development build.
    static bool certificateChecksOn(bool sslVerificationSwitch, bool developmentBuild);
    static bool isDevelopmentBuild();
    // Logs a warning at every start while the switch is false, saying whether it is honoured.
    static bool certificateChecksOnAtStart();

    // Backend, sync and update.
    static QString apiBaseUrl();
    static QString apiVersion();
    static QString apiV1BaseUrl();
    static QString authBaseUrl();
    static QString environment();
    static bool debugMode();
    static bool enableSslVerification();
    static bool enableSync();
    static int syncIntervalMinutes();
    static bool enableSyncPoke();
    static QString reverbAppKey();
    static QString reverbHost();
    static int reverbPort();
    static QString reverbScheme();
    static QString updateCheckUrl();
    static bool enableAutoUpdate();
    static bool enableInvestigationResultSync();

    // Feature switches.
    static bool enableResearchLab();
    static bool enableKnowledgeHub();
    static bool enableMail();
    static bool enableMedicalCertificate();
    static bool enablePatientHandout();
    static bool enableSummaryGenerator();
    static bool enableAiPipeline();
    static bool enableAiTools();
    static bool enableVantrelAgent();
    static bool enableDdiBackgroundRefresh();
    static bool enableCndseEnergy();
    static bool enableCndseBiomarkers();
    static bool enableCndseAlerts();
    static bool enableMealPlannerConstraints();
    static bool enableWeightGoalHardLimits();
    static bool enableDiseaseMealPlanner();
    static bool enableRagAtBoot();
    static bool enableMonographsAtBoot();
    static bool enableInvestigationReferenceAtBoot();

    // AI and the scribe.
    static bool aiLiveMode();
    static QString aiLiveEndpoint();
    static QString aiVisionModel();
    static QString aiVisionFallbackModel();
    static QString geminiDefaultEndpoint();
    static QString ollamaApiKey();
    static QString aiScribeProxyUrl();
    static QString aiScribeModel();
    static int aiScribeMaxMinutes();
    static QString audioRecordingsDir();
    static int scribeRmsThreshold();
    static int scribeAudioSkipSeconds();
    static int scribeChunkMinutes();

    static constexpr const char *kDefaultApiBaseUrl = "https://api.orvanta-rx.example";
    static constexpr const char *kDefaultReverbHost = "api.orvanta-rx.example";
    // The public application key of the change-notification service (not a secret).
    static constexpr const char *kDefaultReverbAppKey = "5c1e0f9a7b3d42e8a6f1c0d9e8b7a6f5";
    static constexpr const char *kGeminiOrigin = "https://generativelanguage.googleapis.com";

    // Test hook: forgets the file and every override.
    static void resetForTesting();
};

} // namespace orvanta
