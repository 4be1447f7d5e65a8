#include "app/medicine_info_wiring.h"

#include "app/composition.h"
#include "services/medicine/medicine_memory.h"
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

} // namespace orvanta
