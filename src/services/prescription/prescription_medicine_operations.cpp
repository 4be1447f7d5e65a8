#include "services/prescription/prescription_medicine_operations.h"

#include "services/prescription/prescription_workspace_state.h"

namespace orvanta {

bool PrescriptionMedicineOperations::update(const QString &id, const Medicine &medicine)
{
    const auto &lines = _state.medicines();
    for (int i = 0; i < lines.size(); ++i) {
        if (lines.at(i).id == id) {
            _state.updateMedicine(i, medicine);
            return true;
        }
    }
    return false;
}

void PrescriptionMedicineOperations::reorderByIds(const QStringList &ids)
{
    const QList<Medicine> &lines = _state.medicines();
    QList<int> slots;
    QList<Medicine> named;
    for (int i = 0; i < lines.size(); ++i) {
        if (ids.contains(lines.at(i).id))
            slots.append(i);
    }
    for (const auto &id : ids)
        for (const auto &m : lines)
            if (m.id == id
                && !std::any_of(named.cbegin(), named.cend(), [&id](const Medicine &n) { return n.id == id; }))
                named.append(m);
    QList<Medicine> reordered = lines;
    bool moved = false;
    for (int k = 0; k < slots.size() && k < named.size(); ++k) {
        if (reordered.at(slots.at(k)).id != named.at(k).id)
            moved = true;
        reordered[slots.at(k)] = named.at(k);
    }
    if (moved)
        _state.setMedicines(reordered);
}

} // namespace orvanta
