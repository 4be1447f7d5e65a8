#pragma once
// Wires the search dialog's selection to the prescription being written: a pick becomes a line
// of the workspace at once, an update replaces the line of that id, a removal takes the
// workspace's one delete path and a drag applies the new id order. Handlers do nothing once
// the workspace state is gone.

#include "services/medicine_search/medicine_selection.h"

namespace orvanta {

class PrescriptionWorkspaceState;

class WorkspaceMedicineHandlers
{
public:
    WorkspaceMedicineHandlers() = delete;

    static void bind(MedicineSelection::Deps &deps, PrescriptionWorkspaceState &state);
};

} // namespace orvanta
