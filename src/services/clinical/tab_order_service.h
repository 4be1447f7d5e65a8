#pragma once
// The doctor's order of the examination drawer's tabs, mirrored with the backend at the
// versioned base + "/user/preferences/tab-order". Kept in the doctor's preferences:
//   "tab_order_" + section     JSON array of tab objects {"id", "label", "order", "isVisible"}
//   "tab_order_pending_sync"   JSON array of sections the backend has not taken yet
//   "tab_order_last_sync"      local time of the last good exchange, ISO-8601
//
// A pull never replaces a section whose local order is still waiting to be pushed: that
// order is the doctor's latest and would otherwise be lost, and the next push would send
// the server's older one back. Nothing is sent without a bearer token. Never throws;
// failures are logged. Each operation works on the keys of the doctor signed in when it
// started. Event loop thread only.

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QString>

#include <optional>

namespace orvanta {

class ApiService;
class DoctorSessionHolder;
class Preferences;

class TabOrderService
{
public:
    struct Deps
    {
        Preferences &prefs;
        const DoctorSessionHolder &doctor;
        ApiService &api;
    };
    explicit TabOrderService(Deps deps);

    static constexpr const char *kPendingKey = "tab_order_pending_sync";
    static constexpr const char *kLastSyncKey = "tab_order_last_sync";
    static constexpr const char *kListPrefix = "tab_order_";
    // Three 500 answers in a row pause pulls for this long.
    static constexpr int kPauseSeconds = 86400;

    static QString url();

    // At least one section is waiting to be pushed.
    QCoro::Task<bool> hasPendingSync();
    // Pushes every pending section that has a local list. True only when the backend took
    // them (status 200): the pending mark is then removed and the time stamped. A pending
    // mark whose sections have no local list is dropped (false: nothing was sent).
    QCoro::Task<bool> syncPendingChanges();
    // Takes over the server's lists, pending sections excepted. True on 200 with "success"
    // true, and on 404 (the server has none); false otherwise, and at once while paused.
    QCoro::Task<bool> syncFromBackend();
    std::optional<QDateTime> getLastSyncTime() const;

private:
    Deps _deps;
    int _serverErrors = 0;
    std::optional<QDateTime> _pausedUntil;
};

} // namespace orvanta
