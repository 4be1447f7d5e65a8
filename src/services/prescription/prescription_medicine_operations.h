#pragma once
// The medicine operations the list, the pickers and the scribe use on the workspace: add at
// the end, at a requested position or at the pending insert position (which then moves one on,
// so lines added one after another stay together in order), update by id, delete by id (every
// line with it) and reorder by ids. Each change goes through the workspace state, which
// notifies; a reorder that changes nothing notifies nothing.

#include "models/medicine/medicine.h"

#include <QStringList>

#include <optional>

namespace orvanta {

class PrescriptionWorkspaceState;

class PrescriptionMedicineOperations
{
public:
    explicit PrescriptionMedicineOperations(PrescriptionWorkspaceState &state) : _state(state) {}

    void add(const Medicine &medicine, std::optional<int> atIndex = std::nullopt);
    // The first line with the id is replaced; false when there is none.
    bool update(const QString &id, const Medicine &medicine);
    void remove(const QString &id);
    // The named lines take, in the given order, the positions they occupied; others stay.
    void reorderByIds(const QStringList &ids);

    // The medicine list asks to insert the next lines at a position.
    void requestInsertAt(int index) { _pendingInsertIndex = index; }
    void clearPendingInsert() { _pendingInsertIndex.reset(); }
    const std::optional<int> &pendingInsertIndex() const { return _pendingInsertIndex; }

private:
    PrescriptionWorkspaceState &_state;
    std::optional<int> _pendingInsertIndex;
};

} // namespace orvanta
