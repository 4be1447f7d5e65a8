#include "services/prescription/prescription_medicine_operations.h"

#include "services/prescription/prescription_workspace_state.h"

namespace orvanta {

void PrescriptionMedicineOperations::add(const Medicine &medicine, std::optional<int> atIndex)
{
    const std::optional<int> position = atIndex ? atIndex : _pendingInsertIndex;
    QList<Medicine> lines = _state.medicines();
    if (!position) {
        lines.append(medicine);
    } else {
        const int at = std::clamp(*position, 0, int(lines.size()));
        lines.insert(at, medicine);
        _pendingInsertIndex = at + 1;
    }
    _state.setMedicines(lines);
}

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

void PrescriptionMedicineOperations::remove(const QString &id)
{
    QList<Medicine> lines = _state.medicines();
    lines.removeIf([&id](const Medicine &m) { return m.id == id; });
    _state.setMedicines(lines);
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
            if (m.id == id && !std::any_of(named.cbegin(), named.cend(), [&id](const Medicine &n) { return n.id == id; }))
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
