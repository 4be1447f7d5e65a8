#include "app/shell_providers.h"

namespace orvanta {

ShellProviders::ShellProviders() = default;

DashboardProviders ShellProviders::pointers()
{
    return DashboardProviders{&appBar, &toolbarSettings, &theme, &updates, &workspace, &sync, &zoom};
}

} // namespace orvanta
