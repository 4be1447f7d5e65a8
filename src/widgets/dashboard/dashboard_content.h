#pragma once
// The dashboard's home page: the sync status line, the agent's status line, the top row, the
// six figure cards, the follow-up card and the overview of today's appointments, this week's
// patients and the patient mix. Every figure on it comes from the doctor's local stores; a
// panel with nothing to show says so instead of showing made-up numbers.
//
// Made by the home page factory each time the page is shown; it reads the source when it is
// created. `syncProvider` may be null (no status line updates then). Neither is owned; the
// source outlives the page.
//
// Object names: "dashboardContent", "dashboardTitle", "dashboardSearchBox",
// "dashboardAddRxButton", "dashboardGetAppointmentButton", "dashboardAddPatientButton",
// "dashboardViewMoreButton", "dashboardTaskTable", "dashboardWeeklyChart",
// "dashboardGenderChart", "dashboardTypeChart".

#include <QPointer>
#include <QScrollArea>

namespace orvanta {

class DashboardHomeSource;
class SyncProvider;
class SyncStatusBar;
class DashboardStatsWidget;
class TodayFollowUpWidget;
class DashboardOverviewPanel;

class DashboardContent : public QScrollArea
{
    Q_OBJECT
public:
    DashboardContent(SyncProvider *syncProvider, DashboardHomeSource *source, QWidget *parent = nullptr);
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

    DashboardHomeSource *_source;
    SyncStatusBar *_statusBar = nullptr;
    DashboardStatsWidget *_stats = nullptr;
    TodayFollowUpWidget *_followUps = nullptr;
    DashboardOverviewPanel *_overview = nullptr;
};

} // namespace orvanta
