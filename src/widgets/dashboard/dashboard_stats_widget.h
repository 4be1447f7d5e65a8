#pragma once
// Six figure cards: stored patients, today's prescriptions, follow-ups due today, items
// waiting for upload, this week's prescriptions, and the doctor card (always "—").
//
// The figures are read once, when the row is created; until then every card shows "—". A
// failure while reading is logged and leaves the five counts at 0.
//
// Object names of the figures: "statPatients", "statTodayRx", "statFollowUpsToday",
// "statPendingSync", "statThisWeek", "statDoctor".

#include "providers/sync_provider.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <array>

class QLabel;

namespace orvanta {

class DashboardHomeSource;

class DashboardStatsWidget : public QWidget
{
    Q_OBJECT
public:
    // `provider` (may be null) gives the pending-upload count, read once; `source` the rest.
    // Neither is owned; the source outlives the widget.
    DashboardStatsWidget(SyncProvider *provider, DashboardHomeSource *source, QWidget *parent = nullptr);

    bool isLoaded() const { return _loaded; }
    int patients() const { return _patients; }
    int todaysPrescriptions() const { return _todaysPrescriptions; }
    int followUpsToday() const { return _followUpsToday; }
    int pendingSync() const { return _pendingSync; }
    int weeklyPrescriptions() const { return _weeklyPrescriptions; }

Q_SIGNALS:
    void loaded();

private:
    QCoro::Task<void> _load();
    void showFigures();

    QPointer<SyncProvider> _provider;
    DashboardHomeSource *_source;
    std::array<QLabel *, 6> _figures{};
    int _patients = 0;
    int _todaysPrescriptions = 0;
    int _followUpsToday = 0;
    int _pendingSync = 0;
    int _weeklyPrescriptions = 0;
    bool _loaded = false;
};

} // namespace orvanta
