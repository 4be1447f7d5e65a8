#pragma once
// Opens the medicine search dialog for the prescription being written: each pick becomes a
// line of the workspace at once, edits replace it, removals and drags go through the
// workspace's own edits. Built from the composition root's services.

#include "widgets/medicine_search/medicine_search_dialog_state.h"

#include <functional>

class QWidget;

namespace orvanta {

class Composition;
class MultiSelectMedicineDialog;
class PrescriptionWorkspaceState;

// The popup over `parent`; it deletes itself when closed. `adjust` lets the opener set its own
// starting values (search type, callbacks) before the dialog is built.
MultiSelectMedicineDialog *openMedicineSearchDialog(Composition &services, PrescriptionWorkspaceState &state,
                                                    QWidget *parent,
                                                    const std::function<void(MedicineSearchDialogState::Deps &)> &adjust = {});

} // namespace orvanta
