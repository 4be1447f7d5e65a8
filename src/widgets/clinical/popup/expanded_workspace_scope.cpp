#include "widgets/clinical/popup/expanded_workspace_scope.h"

namespace orvanta {

ExpandedWorkspaceScope::ExpandedWorkspaceScope(std::function<void()> onShowSections, QWidget *parent)
    : QWidget(parent), _onShowSections(std::move(onShowSections))
{}

void ExpandedWorkspaceScope::showSections() const
{
    if (_onShowSections)
        _onShowSections();
}

ExpandedWorkspaceScope *ExpandedWorkspaceScope::lookup(const QWidget *w)
{
    for (const QWidget *p = w; p; p = p->parentWidget())
        if (auto *scope = qobject_cast<ExpandedWorkspaceScope *>(const_cast<QWidget *>(p)))
            return scope;
    return nullptr;
}

} // namespace orvanta
