#include "services/clinical/tab_order_service.h"

#include "services/api/api_service.h"
#include "services/config/doctor_scoped_prefs.h"
#include "services/config/env_config.h"
#include "services/config/preferences.h"
#include "services/session/doctor_session_holder.h"
#include "utils/error_text.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace orvanta {

namespace {

QString listKey(const QString &section) { return QString::fromLatin1(TabOrderService::kListPrefix) + section; }

// The pending sections; a stored value that is not a JSON array of texts throws.
QStringList pendingSections(const DoctorScopedPrefs &prefs)
{
    const auto stored = prefs.getString(QString::fromLatin1(TabOrderService::kPendingKey));
    if (!stored)
        return {};
    const QJsonDocument doc = QJsonDocument::fromJson(stored->toUtf8());
    if (!doc.isArray())
        throw std::runtime_error("tab_order_pending_sync is not a list");
    QStringList out;
    for (const QJsonValue &v : doc.array())
        if (v.isString())
            out.append(v.toString());
    return out;
}

void stampLastSync(const DoctorScopedPrefs &prefs)
{
    prefs.setString(QString::fromLatin1(TabOrderService::kLastSyncKey),
                    QDateTime::currentDateTime().toString(Qt::ISODateWithMs));
}

QCoro::Task<bool> haveToken(ApiService *api)
{
    auto token = api->getToken();
    const auto t = co_await token;
    co_return t && !t->isEmpty();
}

} // namespace

TabOrderService::TabOrderService(Deps deps) : _deps(deps) {}

QString TabOrderService::url()
{
    return EnvConfig::apiV1BaseUrl() + QStringLiteral("/user/preferences/tab-order");
}

QCoro::Task<bool> TabOrderService::hasPendingSync()
{
    try {
        co_return !pendingSections(DoctorScopedPrefs(_deps.prefs, _deps.doctor)).isEmpty();
    } catch (const std::exception &e) {
        qDebug().noquote() << "TabOrderService: Pending sync error: " + errorText(e);
        co_return false;
    }
}

QCoro::Task<bool> TabOrderService::syncPendingChanges()
{
    const DoctorScopedPrefs prefs(_deps.prefs, _deps.doctor);
    std::optional<QString> failure;
    bool pushed = false;
    try {
        const QStringList sections = pendingSections(prefs);
        if (sections.isEmpty())
            co_return false;
        QJsonObject lists;
        for (const QString &section : sections) {
            const auto stored = prefs.getString(listKey(section));
            if (!stored)
                continue;
            const QJsonDocument doc = QJsonDocument::fromJson(stored->toUtf8());
            if (!doc.isArray())
                throw std::runtime_error("stored tab order is not a list");
            lists.insert(section, doc.array());
        }
        if (lists.isEmpty()) {
            prefs.remove(QString::fromLatin1(kPendingKey));
            co_return false;
        }
        auto token = haveToken(&_deps.api);
        if (!co_await token)
            co_return false;
        auto post = _deps.api.post(url(), QJsonObject{{QStringLiteral("preferences"), lists}});
        const ApiResponse response = co_await post;
        if (response.statusCode == 200) {
            prefs.remove(QString::fromLatin1(kPendingKey));
            stampLastSync(prefs);
            pushed = true;
        } else {
            qDebug().noquote() << QStringLiteral("TabOrderService: Pending sync failed: %1").arg(response.statusCode);
        }
    } catch (const std::exception &e) {
        failure = errorText(e);
    }
    if (failure)
        qDebug().noquote() << "TabOrderService: Pending sync error: " + *failure;
    co_return pushed;
}

QCoro::Task<bool> TabOrderService::syncFromBackend()
{
    if (_pausedUntil && QDateTime::currentDateTime() < *_pausedUntil) {
        qDebug().noquote() << "TabOrderService: circuit open until " + _pausedUntil->toString(Qt::ISODate)
                + " — skipping backend sync";
        co_return false;
    }
    const DoctorScopedPrefs prefs(_deps.prefs, _deps.doctor);
    std::optional<QString> failure;
    bool taken = false;
    try {
        auto token = haveToken(&_deps.api);
        if (!co_await token)
            co_return false;
        auto get = _deps.api.get(url());
        const ApiResponse response = co_await get;
        if (response.statusCode == 200) {
            _serverErrors = 0;
            _pausedUntil.reset();
            const QJsonObject body = response.data && response.data->isObject() ? response.data->toObject() : QJsonObject();
            const QJsonValue data = body.value(QStringLiteral("data"));
            if (body.value(QStringLiteral("success")).toBool(false) && !data.isNull() && !data.isUndefined()) {
                if (!data.isObject())
                    throw std::runtime_error("data is not an object");
                const QStringList pending = pendingSections(prefs);
                const QJsonObject lists = data.toObject();
                for (auto it = lists.begin(); it != lists.end(); ++it) {
                    if (!it.value().isArray() || pending.contains(it.key()))
                        continue;
                    prefs.setString(
                        listKey(it.key()),
                        QString::fromUtf8(QJsonDocument(it.value().toArray()).toJson(QJsonDocument::Compact)));
                }
                stampLastSync(prefs);
                taken = true;
            } else {
                qDebug().noquote() << "TabOrderService: Sync from backend failed: 200";
            }
        } else if (response.statusCode == 404) {
            _serverErrors = 0;
            _pausedUntil.reset();
            taken = true;
        } else if (response.statusCode == 500) {
            if (++_serverErrors >= 3) {
                _pausedUntil = QDateTime::currentDateTime().addSecs(kPauseSeconds);
                qDebug().noquote()
                    << QStringLiteral(
                           "TabOrderService: circuit opened after %1 consecutive 500 errors. Will retry after %2")
                           .arg(_serverErrors)
                           .arg(_pausedUntil->toString(Qt::ISODate));
            }
            qDebug().noquote() << "TabOrderService: Sync from backend failed: 500";
        } else {
            qDebug().noquote() << QStringLiteral("TabOrderService: Sync from backend failed: %1").arg(response.statusCode);
        }
    } catch (const std::exception &e) {
        failure = errorText(e);
    }
    if (failure)
        qDebug().noquote() << "TabOrderService: Sync from backend error: " + *failure;
    co_return taken;
}

std::optional<QDateTime> TabOrderService::getLastSyncTime() const
{
    const auto stored = DoctorScopedPrefs(_deps.prefs, _deps.doctor).getString(QString::fromLatin1(kLastSyncKey));
    if (!stored)
        return std::nullopt;
    const QDateTime t = QDateTime::fromString(*stored, Qt::ISODateWithMs);
    return t.isValid() ? std::optional(t) : std::nullopt;
}

} // namespace orvanta
