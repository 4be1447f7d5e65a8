#pragma once
// What the medicine information dialog is built with in the program, the same for every
// opener (the medicine list's cards and editors, the search dialog's chips): the doctor's dose
// memory, generic defaults and saved combinations, and the catalogue.

#include "widgets/medicine/medicine_info_dialog.h"

namespace orvanta {

class Composition;

// `services` outlives every dialog built with the result.
MedicineInfoDialog::Deps medicineInfoDeps(Composition &services);

} // namespace orvanta
