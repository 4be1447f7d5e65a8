#include "app/medicine_info_wiring.h"

#include "app/composition.h"
#include "services/config/doctor_scoped_prefs.h"
#include "services/medicine/medicine_memory.h"
#include "services/prescription/prescription_print_service.h"
#include "services/text/phonetic_bangla_service.h"
#include "widgets/medicine/multi_medicine_memory_tab.h"

namespace orvanta {

MedicineInfoDialog::Deps medicineInfoDeps(Composition &s)
{
    MedicineMemory &memory = s.medicineMemory();
    MedicineInfoSuggestionsTab::Deps suggestions{memory.lookup(), memory.doses(), memory.generics(), nullptr};
    suggestions.multiMedicinePage = [combinations = &memory.combinations()](QWidget *parent, const QString &medicineId,
                                                                            const QString &medicineName) -> QWidget * {
        return new MultiMedicineMemoryTab(*combinations, medicineId, medicineName, parent);
    };
    return {.suggestions = std::move(suggestions), .catalogue = &s.medicines()};
}

MedicineEditComponent::Deps medicineEditorDeps(Composition &s)
{
    auto columns = [prefs = &s.preferences(), doctor = &s.doctor()]() -> QCoro::Task<QList<QVariantMap>> {
        const DoctorScopedPrefs scoped(*prefs, *doctor);
        return PrescriptionPrintService::getMedicineColumnSettings(
            PrefsScope(scoped.preferences(), [scoped](const QString &bare) { return scoped.key(bare); }));
    };
    return {s.banglaInput(),        PhoneticBanglaService::instance(), &s.protocolStore(), &s.medicineLineMemory(),
            &s.optionMemory(),      std::move(columns)};
}

} // namespace orvanta
