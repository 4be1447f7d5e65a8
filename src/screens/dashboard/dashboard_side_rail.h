#pragma once
// Fills the main window's rail: one button per menu entry ("tooltip_" + title), selected when
// its page is shown; on the prescription page, while the workspace's section panel is
// collapsed, the workspace's left-column sections follow the first entry
// ("workspace_rail_" + key), then a divider ("workspace_rail_divider"). When the same entries
// are wanted again the buttons are updated in place.

#include "screens/dashboard/dashboard_menu.h"

#include <QColor>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QStringList>

#include <functional>

class QWidget;

namespace orvanta {

class AppIconRailColumn;
class PrescriptionThemeProvider;
class PrescriptionWorkspaceController;

// Label, glyph and accent colour of one workspace section on the rail.
struct WorkspaceRailSection
{
    QString label;
    QString icon;
    QColor accent;
};

class DashboardSideRail
{
public:
    struct Deps
    {
        AppIconRailColumn *column = nullptr;
        // Colours follow this widget's brightness.
        const QWidget *themeContext = nullptr;
        PrescriptionThemeProvider *theme = nullptr;
        PrescriptionWorkspaceController *workspace = nullptr;
        // Label, icon and accent of a workspace section key; null: the key itself.
        std::function<WorkspaceRailSection(const QString &key)> workspaceSection;
        // An entry was tapped.
        std::function<void(DashboardPage)> onChoose;
        // The assets folder the entries' icons are read from.
        QString assets;
    };

    explicit DashboardSideRail(Deps deps);

    void show(const QList<DashboardMenuItem> &items, DashboardPage current);
    // The scale the window is drawn at; the next show() draws the strip and its buttons at it.
    void setScale(double scale) { _scale = scale; }

private:
    struct Entry;
    QList<Entry> _workspaceEntries() const;
    void _place(const QList<Entry> &wanted);

    Deps _deps;
    QStringList _names;
    double _scale = 1.0;
};

} // namespace orvanta
