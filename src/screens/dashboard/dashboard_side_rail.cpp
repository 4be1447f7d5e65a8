#include "screens/dashboard/dashboard_side_rail.h"

#include "providers/prescription_theme_provider.h"
#include "providers/prescription_workspace_controller.h"
#include "theme/app_tokens.h"
#include "theme/rx_mono.h"
#include "utils/asset_bundle.h"
#include "widgets/dashboard/app_icon_rail_button.h"
#include "widgets/dashboard/app_icon_rail_column.h"

#include <cmath>

namespace orvanta {

namespace {
const QString kDivider = QStringLiteral("workspace_rail_divider");
} // namespace

struct DashboardSideRail::Entry
{
    QString name;
    AppIconRailButton::Spec spec;
};

DashboardSideRail::DashboardSideRail(Deps deps) : _deps(std::move(deps))
{
    Q_ASSERT_X(_deps.column && _deps.themeContext && _deps.theme && _deps.workspace, "DashboardSideRail",
               "the rail draws into its column from the theme and the workspace controller");
}

void DashboardSideRail::show(const QList<DashboardMenuItem> &items, DashboardPage current)
{
    const Brightness b = AppTokensX::brightnessOf(_deps.themeContext);
    const PrescriptionThemeMode mode = _deps.theme->theme().mode();
    const PrescriptionWorkspaceController *ws = _deps.workspace;
    QList<Entry> wanted;
    for (int i = 0; i < items.size(); ++i) {
        const DashboardMenuItem &m = items[i];
        AppIconRailButton::Spec s;
        s.accentColor = AppSectionColors::resolveForTheme(m.section, b, mode);
        s.title = m.title;
        s.icon = m.icon;
        s.customIcon = m.customIcon;
        if (!m.assetIcon.isEmpty())
            s.assetIcon = AssetBundle::fileIn(_deps.assets, m.assetIcon);
        s.selected = current == m.page;
        s.mutedIdle = true;
        s.scale = _scale;
        s.onTap = [choose = _deps.onChoose, page = m.page] {
            if (choose)
                choose(page);
        };
        wanted << Entry{QStringLiteral("tooltip_") + m.title, s};
        if (i == 0 && current == DashboardPage::prescription && ws->isPanelOpen() && !ws->leftKeys().isEmpty())
            wanted << _workspaceEntries();
    }
    _place(wanted);
}

QList<DashboardSideRail::Entry> DashboardSideRail::_workspaceEntries() const
{
    const Brightness b = AppTokensX::brightnessOf(_deps.themeContext);
    const PrescriptionThemeMode mode = _deps.theme->theme().mode();
    QPointer<PrescriptionWorkspaceController> ws = _deps.workspace;
    QList<Entry> out;
    for (const QString &key : ws->leftKeys()) {
        const WorkspaceRailSection info = _deps.workspaceSection
            ? _deps.workspaceSection(key)
            : WorkspaceRailSection{key, QStringLiteral("notes"),
                                   AppSectionColors::resolveForTheme(AppSection::medicines, b, mode)};
        AppIconRailButton::Spec k;
        k.accentColor = info.accent;
        k.title = info.label + QStringLiteral(" — double-click to show sections");
        k.icon = info.icon;
        k.selected = ws->activeKey() && *ws->activeKey() == key;
        k.mutedIdle = false;
        k.scale = _scale;
        k.onTap = [ws, key] {
            if (ws)
                ws->openSection(key);
        };
        k.onDoubleTap = [ws] {
            if (ws)
                ws->expandPanel();
        };
        out << Entry{QStringLiteral("workspace_rail_") + key, k};
    }
    out << Entry{kDivider, AppIconRailButton::Spec{}};
    return out;
}

void DashboardSideRail::_place(const QList<Entry> &wanted)
{
    AppIconRailColumn *column = _deps.column;
    if (!qFuzzyCompare(column->uiScale(), _scale)) {
        // A new scale: the divider's spacing is fixed when it is made, so all is made again.
        column->setUiScale(_scale);
        _names.clear();
    }
    QStringList names;
    for (const Entry &e : wanted)
        names << e.name;
    if (names == _names) {
        for (const Entry &e : wanted) {
            if (auto *btn = column->findChild<AppIconRailButton *>(e.name))
                btn->setSpec(e.spec);
        }
        return;
    }
    column->clearChildren();
    for (const Entry &e : wanted) {
        if (e.name == kDivider) {
            const int h = int(std::lround(14 * _scale));
            const int v = int(std::lround(8 * _scale));
            QWidget *line = AppIconRailColumn::divider(RxMono::of(column).map(QColor::fromRgb(0xFFD7D3CC)), h, v);
            line->setObjectName(e.name);
            column->addChild(line);
            continue;
        }
        auto *btn = new AppIconRailButton(e.spec);
        btn->setObjectName(e.name);
        column->addChild(btn);
    }
    _names = names;
}

} // namespace orvanta
