#include "app/medicine_search_wiring.h"

#include "app/composition.h"
#include "services/medicine/medicine_memory.h"
#include "services/medicine_search/workspace_medicine_handlers.h"
#include "services/prescription/prescription_workspace_state.h"
#include "services/text/phonetic_bangla_service.h"
#include "widgets/medicine_search/medicine_editor_factory.h"
#include "widgets/medicine_search/multi_select_medicine_dialog.h"

namespace orvanta {

MultiSelectMedicineDialog *openMedicineSearchDialog(Composition &s, PrescriptionWorkspaceState &state, QWidget *parent,
                                                    const std::function<void(MedicineSearchDialogState::Deps &)> &adjust)
{
    MedicineMemory &memory = s.medicineMemory();
    MedicineSearchDialogState::Deps d{s.medicines()};
    d.custom = &memory.customMedicines();
    d.customSync = &memory.customSync();
    d.usage = &memory.usage();
    d.groups = &memory.groups();
    d.enrichment = &s.drugEnrichment();
    d.prefs = &s.preferences();
    d.sectionSettings = &s.sectionSettings();
    d.selection.usage = &memory.usage();
    d.selection.doses = &memory.resolver();
    WorkspaceMedicineHandlers::bind(d.selection, state);
    d.ai.service = &s.aiMedicines();
    d.ai.jobs = &s.aiJobs();
    d.ai.complaints = state.chiefComplaintNames();
    d.ai.diagnoses = state.diagnosisNames();
    d.ai.history = state.historyLines();
    d.existingMedicines = state.drugLines();
    if (adjust)
        adjust(d);
    MultiSelectMedicineDialog::Deps deps{std::move(d), s.banglaInput()};
    deps.editorFactory = MedicineEditorFactory::make(
        {s.banglaInput(), PhoneticBanglaService::instance(), &s.protocolStore(), &s.medicineLineMemory()},
        &s.medicines());
    auto *dialog = new MultiSelectMedicineDialog(std::move(deps), parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    return dialog;
}

} // namespace orvanta
