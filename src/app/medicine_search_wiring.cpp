#include "app/medicine_search_wiring.h"

#include "app/composition.h"
#include "app/medicine_info_wiring.h"
#include "services/medicine/dosage_form_resolver.h"
#include "services/medicine/medicine_memory.h"
#include "services/medicine_search/medicine_search_rules.h"
#include "widgets/medicine/medicine_info_dialog.h"
#include "services/medicine_search/workspace_medicine_handlers.h"
#include "services/prescription/prescription_workspace_state.h"
#include "services/text/phonetic_bangla_service.h"
#include "widgets/medicine_search/inline_medicine_search_panel.h"
#include "widgets/medicine_search/medicine_editor_factory.h"
#include "widgets/medicine_search/multi_select_medicine_dialog.h"

namespace orvanta {

namespace {

// The dialog's services and the workspace's handlers; `selfOut` is to hold the dialog once built.
MultiSelectMedicineDialog::Deps searchDeps(Composition &s, PrescriptionWorkspaceState &state,
                                           const std::function<void(MedicineSearchDialogState::Deps &)> &adjust,
                                           std::shared_ptr<QPointer<MultiSelectMedicineDialog>> &selfOut)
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
    deps.editorFactory = MedicineEditorFactory::make(medicineEditorDeps(s), &s.medicines());
    // The drug information of a chip: a dose or a similar medicine picked there goes to the
    // dialog's selection.
    auto self = std::make_shared<QPointer<MultiSelectMedicineDialog>>();
    deps.openInfo = [self, services = &s](const MedicineData &row) {
        QPointer<MultiSelectMedicineDialog> owner = *self;
        if (!owner)
            return;
        Medicine line;
        line.id = QString::number(QDateTime::currentMSecsSinceEpoch());
        line.type = DosageFormResolver::resolve(row.dosageForm, row.genericName, row.medicineName);
        line.name = medicine_search::catalogueName(row);
        line.genericName = row.genericName;
        line.composition = row.company;
        auto info = std::make_shared<QPointer<MedicineInfoDialog>>();
        MedicineInfoDialog::Options options;
        options.medicine = line;
        options.onDoseSelected = [owner, row, info](const DoseMemory &dose) {
            if (owner)
                owner->state().selection().addWithDose(row, dose);
            if (*info)
                (*info)->close();
        };
        options.onSimilarSelected = [owner, row, info](const MedicineData &picked) {
            if (owner)
                owner->state().selection().replaceMedicine(row, picked);
            if (*info)
                (*info)->close();
        };
        auto *dialog = new MedicineInfoDialog(medicineInfoDeps(*services), options, owner);
        *info = dialog;
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->open();
    };
    selfOut = self;
    return deps;
}

} // namespace

MultiSelectMedicineDialog *openMedicineSearchDialog(Composition &s, PrescriptionWorkspaceState &state, QWidget *parent,
                                                    const std::function<void(MedicineSearchDialogState::Deps &)> &adjust)
{
    std::shared_ptr<QPointer<MultiSelectMedicineDialog>> self;
    MultiSelectMedicineDialog::Deps deps = searchDeps(s, state, adjust, self);
    auto *dialog = new MultiSelectMedicineDialog(std::move(deps), parent);
    *self = dialog;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    return dialog;
}

InlineMedicineSearchPanel *makeInlineMedicineSearchPanel(Composition &s, PrescriptionWorkspaceState &state,
                                                         MedicineSearchHeader::Placement placement,
                                                         std::function<void()> onClose, QWidget *parent)
{
    std::shared_ptr<QPointer<MultiSelectMedicineDialog>> self;
    MultiSelectMedicineDialog::Deps deps = searchDeps(s, state, {}, self);
    deps.placement = std::move(placement);
    deps.onClose = std::move(onClose);
    auto *panel = new InlineMedicineSearchPanel(std::move(deps), parent);
    *self = panel->search();
    return panel;
}

} // namespace orvanta
