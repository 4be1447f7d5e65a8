#pragma once
// Marks the workspace's expanded host: a section editor docked full height while the clinical
// column is collapsed. Pickers inside it drop their pointer, offer "Show clinical sections"
// and report each change at once instead of holding it until they are dismissed.

#include <QWidget>

#include <functional>

namespace orvanta {

class ExpandedWorkspaceScope : public QWidget
{
    Q_OBJECT
public:
    // `onShowSections` brings the clinical column back.
    ExpandedWorkspaceScope(std::function<void()> onShowSections, QWidget *parent = nullptr);

    void showSections() const;

    // The nearest enclosing scope, or null.
    static ExpandedWorkspaceScope *lookup(const QWidget *w);
    static bool isCollapsed(const QWidget *w) { return lookup(w) != nullptr; }
    // A full-screen picker outside the expanded host keeps its changes until dismissed.
    static bool stageUntilDismiss(const QWidget *w, bool fullScreen) { return fullScreen && !isCollapsed(w); }

private:
    std::function<void()> _onShowSections;
};

} // namespace orvanta
