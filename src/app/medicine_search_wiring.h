#pragma once
// Opens the medicine search dialog for the prescription being written: each pick becomes a
// line of the workspace at once, edits replace it, removals and drags go through the
// workspace's own edits. Built from the composition root's services.

#include "widgets/medicine_search/medicine_search_dialog_state.h"
#include "widgets/medicine_search/medicine_search_header.h"

#include <functional>

class QWidget;

namespace orvanta {

class Composition;
class InlineMedicineSearchPanel;
class MultiSelectMedicineDialog;
class PrescriptionWorkspaceState;

// The popup over `parent`; it deletes itself when closed. `adjust` lets the opener set its own
// starting values (search type, callbacks) before the dialog is built.
MultiSelectMedicineDialog *openMedicineSearchDialog(Composition &services, PrescriptionWorkspaceState &state,
                                                    QWidget *parent,
                                                    const std::function<void(MedicineSearchDialogState::Deps &)> &adjust = {});

// The workspace's own medicine panel over `parent` (which must already sit where it is shown):
// the same search, its placement toggles calling the host back, `onClose` closing the panel.
InlineMedicineSearchPanel *makeInlineMedicineSearchPanel(Composition &services, PrescriptionWorkspaceState &state,
                                                         MedicineSearchHeader::Placement placement,
                                                         std::function<void()> onClose, QWidget *parent);

} // namespace orvanta
