#include "widgets/medicine_search/inline_medicine_search_panel.h"

#include "widgets/clinical/popup/expanded_workspace_scope.h"

#include <QVBoxLayout>

namespace orvanta {

InlineMedicineSearchPanel::InlineMedicineSearchPanel(MultiSelectMedicineDialog::Deps deps, QWidget *parent)
    : QWidget(parent), _collapsed(ExpandedWorkspaceScope::isCollapsed(parent))
{
    setObjectName(QStringLiteral("inline_medicine_search_panel"));
    deps.layout = _collapsed ? MultiSelectMedicineDialog::Layout::Workspace : MultiSelectMedicineDialog::Layout::Panel;
    deps.state.selection.trayMode = false;
    _search = new MultiSelectMedicineDialog(std::move(deps), this);
    // A part of the panel, not a window of its own.
    _search->setWindowFlags(Qt::Widget);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(_search);
}

void InlineMedicineSearchPanel::setPlacement(MedicinePanelPlacement placement, bool clinicalPeekVisible)
{
    _search->setPlacement(placement, clinicalPeekVisible);
}

} // namespace orvanta
