#include "app/shell_providers.h"

namespace orvanta {

ShellProviders::ShellProviders(Deps deps)
    : appBar(deps.onlineMode), toolbarSettings(deps.preferences), theme(deps.preferences, deps.doctor),
      updates({deps.updates}), sync(std::move(deps.sync)), zoom(deps.preferences)
{}

DashboardProviders ShellProviders::pointers()
{
    return DashboardProviders{&appBar, &toolbarSettings, &theme, &updates, &workspace, &sync, &zoom};
}

} // namespace orvanta
