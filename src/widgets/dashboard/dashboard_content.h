#pragma once
// The dashboard's home page: the sync status line, the agent's status line, the top row, the
// six figure cards, the follow-up card and the overview of today's appointments, this week's
// patients and the patient mix. Every figure on it comes from the doctor's local stores; a
// panel with nothing to show says so instead of showing made-up numbers.
//
// Created once by the dashboard shell and kept; it reads the stores when it is created.
// `syncProvider` may be null (no status line updates then); it is not owned.
//
// Object names: "dashboardContent", "dashboardTitle", "dashboardSearchBox",
// "dashboardAddRxButton", "dashboardGetAppointmentButton", "dashboardAddPatientButton",
// "dashboardViewMoreButton", "dashboardTaskTable", "dashboardWeeklyChart",
// "dashboardGenderChart", "dashboardTypeChart".

#include <QPointer>
#include <QScrollArea>

namespace orvanta {

class SyncProvider;
class SyncStatusBar;
class DashboardStatsWidget;
class TodayFollowUpWidget;
class DashboardOverviewPanel;

class DashboardContent : public QScrollArea
{
    Q_OBJECT
public:
    explicit DashboardContent(SyncProvider *syncProvider, QWidget *parent = nullptr);
    ~DashboardContent() override;

    SyncStatusBar *syncStatusBar() const { return _statusBar; }
    DashboardStatsWidget *statsWidget() const { return _stats; }
    TodayFollowUpWidget *followUpWidget() const { return _followUps; }
    DashboardOverviewPanel *overviewPanel() const { return _overview; }

Q_SIGNALS:
    // "View All" of the follow-up card was pressed (the page opens the follow-up list itself).
    void followUpListOpened();

private:
    void openFollowUpList();

    SyncStatusBar *_statusBar = nullptr;
    DashboardStatsWidget *_stats = nullptr;
    TodayFollowUpWidget *_followUps = nullptr;
    DashboardOverviewPanel *_overview = nullptr;
};

} // namespace orvanta
