#include "services/prescription/rx_header_service.h"

#include "services/api/api_service.h"
#include "services/config/preferences.h"

#include <QDebug>
#include <QJsonDocument>
#include <QPointer>

#include <exception>

namespace orvanta {

RxHeaderService::RxHeaderService(Deps deps, QObject *parent) : QObject(parent), _deps(std::move(deps)) {}

QString RxHeaderService::endpoint() { return ApiService::rxBaseUrl() + QStringLiteral("/settings/header"); }

QCoro::Task<std::optional<RxHeaderSettings>> RxHeaderService::getCached()
{
    const QString bare = QLatin1String(kCacheKey);
    const QString key = _deps.scopedKey(bare);
    // A leftover of installations used by one doctor only.
    if (key != bare && _deps.prefs.containsKey(bare))
        _deps.prefs.remove(bare);
    const QString text = _deps.prefs.getString(key).value_or(QString());
    if (text.isEmpty())
        co_return std::nullopt;
    try {
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
        if (!doc.isObject())
            throw std::runtime_error(error.errorString().toStdString());
        co_return RxHeaderSettings::fromJson(doc.object());
    } catch (const std::exception &e) {
        qWarning().noquote() << "RxHeaderService.getCached parse error: " + QString::fromUtf8(e.what());
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<RxHeaderSettings>> RxHeaderService::fetchHeader(bool preferCacheOnFailure)
{
    QPointer<RxHeaderService> self(this);
    // Bound before the request: the answer belongs to the doctor who asked.
    const QString key = _deps.scopedKey(QLatin1String(kCacheKey));
    try {
        const ApiResponse response = co_await _deps.api.get(endpoint());
        if (!self)
            co_return std::nullopt;
        const bool object = response.data && response.data->isObject();
        if (response.isHttpSuccess() && object) {
            const QJsonValue data = response.payload();
            if (data.isObject()) {
                const RxHeaderSettings header = RxHeaderSettings::fromJson(data.toObject());
                _deps.prefs.setString(key,
                                      QString::fromUtf8(QJsonDocument(header.toJson()).toJson(QJsonDocument::Compact)));
                co_return header;
            }
        } else {
            qWarning().noquote() << "RxHeaderService.fetchHeader failed: status=" + QString::number(response.statusCode)
                    + " error=" + response.error.value_or(QString());
        }
    } catch (const std::exception &e) {
        qWarning().noquote() << "RxHeaderService.fetchHeader exception: " + QString::fromUtf8(e.what());
    }
    if (!self || !preferCacheOnFailure)
        co_return std::nullopt;
    co_return co_await getCached();
}

QCoro::Task<std::optional<RxHeaderSettings>> RxHeaderService::getForRendering()
{
    std::optional<RxHeaderSettings> cached = co_await getCached();
    if (cached) {
        refreshInBackground();
        co_return cached;
    }
    co_return co_await fetchHeader(true);
}

void RxHeaderService::refreshInBackground()
{
    if (_refreshing)
        return;
    _refreshing = true;
    runRefresh();
}

QCoro::Task<void> RxHeaderService::runRefresh()
{
    QPointer<RxHeaderService> self(this);
    try {
        co_await fetchHeader(false);
    } catch (const std::exception &e) {
        qWarning().noquote() << "RxHeaderService.refreshInBackground error: " + QString::fromUtf8(e.what());
    }
    if (!self)
        co_return;
    _refreshing = false;
    Q_EMIT refreshFinished();
}

QCoro::Task<RxHeaderService::SaveResult> RxHeaderService::saveHeader(RxHeaderSettings header)
{
    QPointer<RxHeaderService> self(this);
    const QString key = _deps.scopedKey(QLatin1String(kCacheKey));
    try {
        const ApiResponse response = co_await _deps.api.put(endpoint(), header.toJson());
        if (!self)
            co_return SaveResult{QStringLiteral("Save failed"), std::nullopt, false};
        const bool object = response.data && response.data->isObject();
        if (response.isHttpSuccess() && object) {
            const QJsonValue data = response.payload();
            const RxHeaderSettings stored = data.isObject() ? RxHeaderSettings::fromJson(data.toObject()) : header;
            _deps.prefs.setString(key,
                                  QString::fromUtf8(QJsonDocument(stored.toJson()).toJson(QJsonDocument::Compact)));
            co_return SaveResult{std::nullopt, stored, true};
        }
        QString error;
        if (object) {
            const QJsonValue message = response.data->toObject().value(QStringLiteral("message"));
            error = message.isUndefined() || message.isNull() ? QStringLiteral("Save failed")
                                                              : message.toVariant().toString();
        } else {
            error = response.error.value_or(QStringLiteral("Save failed (HTTP %1)").arg(response.statusCode));
        }
        co_return SaveResult{error, std::nullopt, false};
    } catch (const std::exception &e) {
        co_return SaveResult{QString::fromUtf8(e.what()), std::nullopt, false};
    }
}

QCoro::Task<bool> RxHeaderService::isCustomDesignEnabled()
{
    co_return _deps.prefs.getBool(_deps.scopedKey(QLatin1String(kEnabledKey))).value_or(false);
}

QCoro::Task<void> RxHeaderService::setCustomDesignEnabled(bool enabled)
{
    _deps.prefs.setBool(_deps.scopedKey(QLatin1String(kEnabledKey)), enabled);
    co_return;
}

} // namespace orvanta
