#pragma once
// The doctor's online-mode switch: false while he forces the application offline, which makes
// every sync path stand aside (SyncService::hasInternetConnection answers false without
// probing). Remembered across runs under "app_online_mode"; reported online until the stored
// choice has been read. Use on the event loop.

#include <QObject>

#include <functional>

namespace orvanta {

class Preferences;

class OnlineModeService : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *kPreferenceKey = "app_online_mode";

    // `prefs` keeps the choice and outlives this.
    explicit OnlineModeService(Preferences &prefs, QObject *parent = nullptr) : QObject(parent), _prefs(prefs) {}

    bool isOnline() const { return _online; }
    bool isLoaded() const { return _loaded; }

    // Reads the stored choice (default online; nothing is written) and notifies.
    void init();
    // Stores the choice and notifies; switching from offline to online runs the back-online
    // callback. Once loaded, the value it already holds changes nothing; before init every
    // call stores.
    void setOnline(bool online);
    void setBackOnlineCallback(std::function<void()> callback) { _backOnline = std::move(callback); }

Q_SIGNALS:
    void changed();

private:
    Preferences &_prefs;
    bool _online = true;
    bool _loaded = false;
    std::function<void()> _backOnline;
};

} // namespace orvanta
