#include "services/sync/online_mode_service.h"

#include "services/config/preferences.h"

#include <QDebug>

namespace orvanta {

void OnlineModeService::init()
{
    _online = _prefs.getBool(QString::fromLatin1(kPreferenceKey)).value_or(true);
    _loaded = true;
    qInfo().noquote() << QStringLiteral("🌐 OnlineModeService: ") + (_online ? QStringLiteral("online") : QStringLiteral("forced offline"));
    Q_EMIT changed();
}

void OnlineModeService::setOnline(bool online)
{
    if (_loaded && online == _online)
        return;
    const bool wasOffline = !_online;
    _online = online;
    _prefs.setBool(QString::fromLatin1(kPreferenceKey), online);
    Q_EMIT changed();
    qInfo().noquote() << QStringLiteral("🌐 Online Mode → ") + (online ? QStringLiteral("ON") : QStringLiteral("OFF"));
    if (wasOffline && online && _backOnline)
        _backOnline();
}

} // namespace orvanta
