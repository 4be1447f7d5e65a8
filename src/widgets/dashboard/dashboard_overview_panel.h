#pragma once
// The overview block of the home page: today's appointments as a task table (two thirds of
// the width), and beside it this week's patients as a bar chart over the two donut cards
// "Patient Gender" and "Patient Type". A part with no data says so in words.
//
// Object names: "dashboardTaskTable" (rows "dashboardTaskRow", footer "dashboardTaskFooter"),
// "dashboardWeeklyChart", "dashboardGenderChart", "dashboardTypeChart"; each part's message
// "...EmptyMessage" (e.g. "dashboardTaskTableEmptyMessage").

#include "widgets/dashboard/dashboard_overview.h"

#include <QWidget>

namespace orvanta {

class DashboardOverviewPanel : public QWidget
{
public:
    explicit DashboardOverviewPanel(const DashboardOverview &overview, QWidget *parent = nullptr);

    const DashboardOverview &overview() const { return _overview; }

    static constexpr const char *kNoTasks = "No data yet: no appointments for today.";
    static constexpr const char *kNoWeek = "No data yet: no patients seen this week.";
    static constexpr const char *kNoPatients = "No data yet: no patients stored.";

private:
    DashboardOverview _overview;
};

} // namespace orvanta
