#include "providers/ai_job_provider.h"

#include "services/config/preferences.h"
#include "services/notifications/notification_service.h"
#include "utils/json_text_form.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

#include <algorithm>

namespace orvanta {

namespace {

const QStringList kSurfaceNames{QStringLiteral("aiTools"), QStringLiteral("scrivet"), QStringLiteral("scribe"),
                                QStringLiteral("prescriptionPanel")};
const QStringList kPhaseNames{QStringLiteral("running"), QStringLiteral("completed"), QStringLiteral("failed")};

QJsonValue optionalText(const std::optional<QString> &v) { return v ? QJsonValue(*v) : QJsonValue(); }

// Started without waiting: the notification's failure is logged, never dropped.
void notify(NotificationService *notifications, QString title, QString body)
{
    if (!notifications)
        return;
    [](NotificationService *n, QString t, QString b) -> QCoro::Task<void> {
        try {
            co_await n->showAiJobReady(t, b);
        } catch (const std::exception &e) {
            qWarning().noquote() << "AiJobProvider notification failed: " + QString::fromUtf8(e.what());
        }
    }(notifications, std::move(title), std::move(body));
}

} // namespace

QString toName(AiJobSurface surface) { return kSurfaceNames.at(int(surface)); }

std::optional<AiJobSurface> aiJobSurfaceFromName(const QString &name)
{
    const qsizetype i = kSurfaceNames.indexOf(name);
    if (i < 0)
        return std::nullopt;
    return AiJobSurface(i);
}

QString toName(AiJobPhase phase) { return kPhaseNames.at(int(phase)); }

AiJobEntry AiJobEntry::copyWith(bool newUnread, std::optional<AiJobPhase> newPhase,
                                std::optional<QDateTime> newUpdatedAt) const
{
    AiJobEntry copy = *this;
    copy.unread = newUnread;
    if (newPhase)
        copy.phase = *newPhase;
    if (newUpdatedAt)
        copy.updatedAt = *newUpdatedAt;
    return copy;
}

AiJobProvider::AiJobProvider(Preferences &preferences, NotificationService *notifications, QObject *parent)
    : QObject(parent), _prefs(preferences), _notifications(notifications)
{
    // Started, not awaited: the unread results of the last run come back as soon as they are read.
    [](QPointer<AiJobProvider> self) -> QCoro::Task<void> {
        try {
            co_await self->restorePersistedJobs();
        } catch (const std::exception &e) {
            qWarning().noquote() << "AiJobProvider restore failed: " + QString::fromUtf8(e.what());
        }
    }(this);
}

void AiJobProvider::store(const AiJobEntry &entry)
{
    if (!_jobs.contains(entry.screenId))
        _order.append(entry.screenId);
    _jobs.insert(entry.screenId, entry);
}

std::optional<std::pair<QString, QString>> AiJobProvider::parseAiToolsScreenId(const QString &key)
{
    const qsizetype dot = key.indexOf(QLatin1Char('.'));
    if (dot <= 0 || dot == key.size() - 1)
        return std::nullopt;
    return std::make_pair(key.left(dot), key.mid(dot + 1));
}

void AiJobProvider::markRunning(const QString &key, AiJobSurface surface, const QString &title,
                                const std::optional<QString> &payload)
{
    AiJobEntry entry;
    entry.screenId = key;
    entry.title = title;
    entry.surface = surface;
    entry.phase = AiJobPhase::running;
    entry.updatedAt = QDateTime::currentDateTime();
    entry.unread = false;
    entry.payload = payload;
    if (surface == AiJobSurface::aiTools) {
        if (const auto parts = parseAiToolsScreenId(key)) {
            entry.categoryId = parts->first;
            entry.toolId = parts->second;
        }
    }
    store(entry);
    Q_EMIT changed();
}

void AiJobProvider::markCompleted(const QString &key)
{
    const auto it = _jobs.constFind(key);
    if (it == _jobs.constEnd())
        return;
    const AiJobEntry entry = it->copyWith(true, AiJobPhase::completed, QDateTime::currentDateTime());
    store(entry);
    Q_EMIT changed();
    persist();
    if (!appInForeground)
        notify(_notifications, entry.title, QStringLiteral("Tap to open your result in Orvanta RX."));
}

void AiJobProvider::markFailed(const QString &key, const std::optional<QString> &errorHint)
{
    const auto it = _jobs.constFind(key);
    if (it == _jobs.constEnd())
        return;
    const AiJobEntry entry = it->copyWith(true, AiJobPhase::failed, QDateTime::currentDateTime());
    store(entry);
    Q_EMIT changed();
    if (!appInForeground)
        notify(_notifications, entry.title + QStringLiteral(" failed"),
               errorHint.value_or(QStringLiteral("Open Orvanta RX to retry.")));
}

void AiJobProvider::acknowledge(const QString &key)
{
    const auto it = _jobs.constFind(key);
    if (it == _jobs.constEnd())
        return;
    store(it->copyWith(false));
    Q_EMIT changed();
    persist();
}

bool AiJobProvider::isRunning(const QString &key) const
{
    const auto it = _jobs.constFind(key);
    return it != _jobs.constEnd() && it->phase == AiJobPhase::running;
}

std::optional<AiJobEntry> AiJobProvider::job(const QString &key) const
{
    const auto it = _jobs.constFind(key);
    if (it == _jobs.constEnd())
        return std::nullopt;
    return *it;
}

QList<AiJobEntry> AiJobProvider::unreadReady() const
{
    QList<AiJobEntry> out;
    for (const QString &key : _order) {
        const AiJobEntry &e = _jobs[key];
        if (e.phase == AiJobPhase::completed && e.unread)
            out.append(e);
    }
    std::stable_sort(out.begin(), out.end(), [](const AiJobEntry &a, const AiJobEntry &b) { return a.updatedAt > b.updatedAt; });
    return out;
}

void AiJobProvider::persist()
{
    QJsonArray list;
    for (const AiJobEntry &e : unreadReady()) {
        QJsonObject o;
        o.insert(QStringLiteral("screenId"), e.screenId);
        o.insert(QStringLiteral("title"), e.title);
        o.insert(QStringLiteral("surface"), toName(e.surface));
        o.insert(QStringLiteral("updatedAt"), e.updatedAt.toLocalTime().toString(Qt::ISODateWithMs));
        o.insert(QStringLiteral("categoryId"), optionalText(e.categoryId));
        o.insert(QStringLiteral("toolId"), optionalText(e.toolId));
        o.insert(QStringLiteral("payload"), optionalText(e.payload));
        list.append(o);
    }
    const bool ok = list.isEmpty()
                        ? _prefs.remove(QString::fromLatin1(kPrefsKey))
                        : _prefs.setString(QString::fromLatin1(kPrefsKey),
                                          QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact)));
    if (!ok)
        qWarning() << "AiJobProvider persist failed: preferences not written";
}

void AiJobProvider::openJob(const QString &key)
{
    const auto found = job(key);
    if (!found)
        return;
    acknowledge(key);
    switch (found->surface) {
    case AiJobSurface::aiTools:
        pendingToolScreenId = key;
        hydrateScreenId = key;
        if (aiToolsNavigator)
            aiToolsNavigator();
        else if (openAiToolsDialog)
            openAiToolsDialog();
        break;
    case AiJobSurface::scrivet: {
        const QString prefix = QStringLiteral("scrivet.");
        pendingChatPayload = found->payload ? *found->payload
                                            : (key.startsWith(prefix) ? key.mid(prefix.size()) : key);
        if (openChatFromJob)
            openChatFromJob();
        break;
    }
    case AiJobSurface::scribe:
        if (openScribeFromJob)
            openScribeFromJob();
        break;
    case AiJobSurface::prescriptionPanel:
        if (openPanelFromJob)
            openPanelFromJob(found->payload.value_or(QStringLiteral("diagnosis")));
        break;
    }
}

void AiJobProvider::clearPendingNavigation()
{
    pendingToolScreenId.reset();
    pendingChatPayload.reset();
}

void AiJobProvider::unregisterAiToolsInDialogNavigator() { aiToolsNavigator = nullptr; }

QCoro::Task<void> AiJobProvider::restorePersistedJobs()
{
    const auto stored = _prefs.getString(QString::fromLatin1(kPrefsKey));
    if (!stored || stored->isEmpty())
        co_return;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(stored->toUtf8(), &error);
    if (!doc.isArray()) {
        qWarning().noquote() << "AiJobProvider restore failed: " + error.errorString();
        co_return;
    }
    for (const QJsonValue &v : doc.array()) {
        if (!v.isObject())
            continue;
        const QJsonObject o = v.toObject();
        const QString key = o.value(QStringLiteral("screenId")).toString();
        if (key.isEmpty())
            continue;
        AiJobEntry e;
        e.screenId = key;
        e.surface = aiJobSurfaceFromName(o.value(QStringLiteral("surface")).toString()).value_or(AiJobSurface::aiTools);
        e.title = lenient::stringValue(o.value(QStringLiteral("title"))).value_or(QStringLiteral("AI answer"));
        const QDateTime at = QDateTime::fromString(o.value(QStringLiteral("updatedAt")).toString(), Qt::ISODateWithMs);
        e.updatedAt = at.isValid() ? at : QDateTime::currentDateTime();
        e.categoryId = lenient::stringValue(o.value(QStringLiteral("categoryId")));
        e.toolId = lenient::stringValue(o.value(QStringLiteral("toolId")));
        e.payload = lenient::stringValue(o.value(QStringLiteral("payload")));
        e.phase = AiJobPhase::completed;
        e.unread = true;
        store(e);
    }
    if (!_jobs.isEmpty())
        Q_EMIT changed();
}

} // namespace orvanta
