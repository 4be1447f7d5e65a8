#pragma once
// What the medicine information dialog and the line editor are built with in the program, the same for every
// opener (the medicine list's cards and editors, the search dialog's chips): the doctor's dose
// memory, generic defaults and saved combinations, and the catalogue.

#include "widgets/medicine/medicine_edit_component.h"
#include "widgets/medicine/medicine_info_dialog.h"

namespace orvanta {

class Composition;

// `services` outlives every dialog built with the result.
MedicineInfoDialog::Deps medicineInfoDeps(Composition &services);

// The line editor's services, the same for the list's cards and the search's tray: typing,
// protocols, the doctor's remembered lines and options, and the printed column order its
// collapsed summary follows.
MedicineEditComponent::Deps medicineEditorDeps(Composition &services);

} // namespace orvanta
