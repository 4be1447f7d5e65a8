#pragma once
// The line editor of a picked medicine in the search dialog: the medicine line editor, given
// the dialog's hooks. The composition root makes one factory from the editor's services.

#include "widgets/medicine/medicine_edit_component.h"
#include "widgets/medicine_search/medicine_selection_pane.h"

namespace orvanta {

class MedicineDatabaseService;

class MedicineEditorFactory
{
public:
    MedicineEditorFactory() = delete;

    // With a catalogue, the editor's combined-medicine action opens the combined-medicine picker.
    static MedicineSelectionPane::EditorFactory make(MedicineEditComponent::Deps deps,
                                                     MedicineDatabaseService *catalogue = nullptr);
};

} // namespace orvanta
