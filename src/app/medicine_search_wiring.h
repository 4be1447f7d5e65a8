#pragma once
// Opens the medicine search dialog for the prescription being written: each pick becomes a
// line of the workspace at once, edits replace it, removals and drags go through the
// workspace's own edits. Built from the composition root's services.

class QWidget;

namespace orvanta {

class Composition;
class PrescriptionWorkspaceState;

// The popup over `parent`; it deletes itself when closed.
void openMedicineSearchDialog(Composition &services, PrescriptionWorkspaceState &state, QWidget *parent);

} // namespace orvanta
