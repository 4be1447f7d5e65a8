#pragma once
// The prescription workspace's own medicine panel: the medicine search inside it, without a
// tray, picks handed to the prescription at once. Docked with the clinical column collapsed
// (inside an ExpandedWorkspaceScope) it shows the workspace layout, the catalogue beside the
// picked lines; otherwise the inline layout. The host places the panel, keeps its placement
// and clinical peek, and answers the header's toggles with setPlacement().

#include "widgets/medicine_search/multi_select_medicine_dialog.h"

#include <QWidget>

namespace orvanta {

class InlineMedicineSearchPanel : public QWidget
{
    Q_OBJECT
public:
    // `deps` as for the dialog; the layout and tray are the panel's. `parent` must already be
    // where the panel is shown: whether it is collapsed is read from it once.
    InlineMedicineSearchPanel(MultiSelectMedicineDialog::Deps deps, QWidget *parent);

    MultiSelectMedicineDialog *search() const { return _search; }
    bool isCollapsed() const { return _collapsed; }
    void setPlacement(MedicinePanelPlacement placement, bool clinicalPeekVisible);

private:
    bool _collapsed;
    MultiSelectMedicineDialog *_search = nullptr;
};

} // namespace orvanta
