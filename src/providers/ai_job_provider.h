#pragma once
// The register of background AI jobs: a screen marks its job running, then completed or
// failed; finished results stay unread until opened or acknowledged; completed unread jobs
// survive a restart (preference "ai_job_unread_ready_v1"); while the program is not in front
// a notification says a result is ready; openJob brings the doctor back to the result.
//
// Event loop thread only. changed() follows every change.

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>
#include <utility>

namespace orvanta {

class NotificationService;
class Preferences;

enum class AiJobSurface { aiTools, scrivet, scribe, prescriptionPanel };
enum class AiJobPhase { running, completed, failed };

QString toName(AiJobSurface surface);
std::optional<AiJobSurface> aiJobSurfaceFromName(const QString &name);
QString toName(AiJobPhase phase);

struct AiJobEntry
{
    QString screenId;
    QString title;
    AiJobSurface surface = AiJobSurface::aiTools;
    AiJobPhase phase = AiJobPhase::running;
    QDateTime updatedAt;
    bool unread = false;
    std::optional<QString> categoryId;
    std::optional<QString> toolId;
    std::optional<QString> payload;

    AiJobEntry copyWith(bool unread, std::optional<AiJobPhase> phase = std::nullopt,
                        std::optional<QDateTime> updatedAt = std::nullopt) const;
};

class AiJobProvider : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *kPrefsKey = "ai_job_unread_ready_v1";

    // The stored settings are read and written in `preferences`, which outlives the holder.
    // `notifications`: where a job that ends in the background is announced; null: nowhere.
    explicit AiJobProvider(Preferences &preferences, NotificationService *notifications = nullptr,
                           QObject *parent = nullptr);

    void markRunning(const QString &key, AiJobSurface surface, const QString &title,
                     const std::optional<QString> &payload = std::nullopt);
    void markCompleted(const QString &key);
    void markFailed(const QString &key, const std::optional<QString> &errorHint = std::nullopt);
    void acknowledge(const QString &key);
    bool isRunning(const QString &key) const;
    QList<AiJobEntry> unreadReady() const;
    std::optional<AiJobEntry> job(const QString &key) const;
    void openJob(const QString &key);
    void clearPendingNavigation();
    void unregisterAiToolsInDialogNavigator();
    static std::optional<std::pair<QString, QString>> parseAiToolsScreenId(const QString &key);
    QCoro::Task<void> restorePersistedJobs();

    bool appInForeground = true;
    std::optional<QString> pendingToolScreenId;
    std::optional<QString> pendingChatPayload;
    std::optional<QString> hydrateScreenId;
    std::function<void()> openAiToolsDialog;
    std::function<void()> aiToolsNavigator;
    std::function<void()> openChatFromJob;
    std::function<void()> openScribeFromJob;
    std::function<void(const QString &)> openPanelFromJob;

Q_SIGNALS:
    void changed();

private:
    void store(const AiJobEntry &entry);
    void persist();

    Preferences &_prefs;
    NotificationService *_notifications;
    QList<QString> _order;
    QHash<QString, AiJobEntry> _jobs;
};

} // namespace orvanta
