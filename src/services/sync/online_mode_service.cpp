#include "services/sync/online_mode_service.h"

#include "services/config/preferences.h"

namespace orvanta {

OnlineModeService &OnlineModeService::instance()
{
    static OnlineModeService *service = new OnlineModeService();  // never destroyed
    return *service;
}

void OnlineModeService::init()
{
    _online = Preferences::instance().getBool(QString::fromLatin1(kPreferenceKey)).value_or(true);
    _loaded = true;
    Q_EMIT changed();
}

void OnlineModeService::setOnline(bool online)
{
    const bool wasOffline = !_online;
    _online = online;
    _loaded = true;
    Preferences::instance().setBool(QString::fromLatin1(kPreferenceKey), online);
    Q_EMIT changed();
    if (wasOffline && online && _backOnline)
        _backOnline();
}

void OnlineModeService::resetForTesting()
{
    _online = true;
    _loaded = false;
    _backOnline = nullptr;
}

} // namespace orvanta
