#include "services/medicine_search/workspace_medicine_handlers.h"

#include "services/prescription/prescription_workspace_state.h"

#include <QPointer>

namespace orvanta {

void WorkspaceMedicineHandlers::bind(MedicineSelection::Deps &deps, PrescriptionWorkspaceState &state)
{
    QPointer<PrescriptionWorkspaceState> target(&state);
    deps.onAdd = [target](const Medicine &line) {
        if (target)
            target->addMedicine(line);
    };
    deps.onUpdate = [target](const QString &id, const Medicine &line) {
        if (target)
            target->replaceMedicineById(id, line);
    };
    deps.onRemove = [target](const QString &id) {
        if (target)
            target->removeMedicineById(id);
    };
    deps.onReorder = [target](const QStringList &ids) {
        if (target)
            target->reorderByIds(ids);
    };
}

} // namespace orvanta
