#pragma once
// The doctor's custom prescription header and footer design: kept on the backend
// ("/api/rx/settings/header"), cached per doctor in the preferences ("rx_header_cached_json"),
// and switched on per doctor ("rx_custom_design_enabled").
//
// Printing never waits on the network when a design is cached: it prints the cached one and
// refreshes it behind. No network, a server error or an unreadable answer never fails a read:
// the cached design is used, or none. Saves report their failure as a text.
//
// Event loop thread only; at most one background refresh runs at a time.

#include "models/prescription/rx_header_settings.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace orvanta {

class ApiService;
class Preferences;

class RxHeaderService : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *kCacheKey = "rx_header_cached_json";
    static constexpr const char *kEnabledKey = "rx_custom_design_enabled";

    struct Deps
    {
        ApiService &api;
        Preferences &prefs;
        // The signed-in doctor's key for a bare preference key.
        std::function<QString(const QString &bareKey)> scopedKey;
    };

    struct SaveResult
    {
        std::optional<QString> error;
        std::optional<RxHeaderSettings> saved;
        bool success = false;
    };

    explicit RxHeaderService(Deps deps, QObject *parent = nullptr);

    // The backend address of the design.
    static QString endpoint();

    // The cached design; none when nothing (readable) is cached.
    QCoro::Task<std::optional<RxHeaderSettings>> getCached();
    // The backend's design, cached on success; on failure the cached one (or none when
    // `preferCacheOnFailure` is false).
    QCoro::Task<std::optional<RxHeaderSettings>> fetchHeader(bool preferCacheOnFailure = true);
    // The design to print: the cached one at once (refreshing it behind), else the backend's.
    QCoro::Task<std::optional<RxHeaderSettings>> getForRendering();
    // Starts one fetch behind, unless one is already running.
    void refreshInBackground();
    bool isRefreshing() const { return _refreshing; }
    // PUTs the design; on success caches what the backend stored.
    QCoro::Task<SaveResult> saveHeader(RxHeaderSettings header);

    QCoro::Task<bool> isCustomDesignEnabled();
    QCoro::Task<void> setCustomDesignEnabled(bool enabled);

Q_SIGNALS:
    // A background refresh ended (successfully or not).
    void refreshFinished();

private:
    QCoro::Task<void> runRefresh();

    Deps _deps;
    bool _refreshing = false;
};

} // namespace orvanta
