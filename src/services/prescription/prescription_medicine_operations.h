#pragma once
// The medicine operations by id that the list and its cards use on the workspace, beside the
// state's own add (at the insertion point) and remove by id: update by id, and reorder by ids.
// Each change goes through the workspace state, which notifies; a reorder that changes nothing
// notifies nothing.

#include "models/medicine/medicine.h"

#include <QStringList>

namespace orvanta {

class PrescriptionWorkspaceState;

class PrescriptionMedicineOperations
{
public:
    explicit PrescriptionMedicineOperations(PrescriptionWorkspaceState &state) : _state(state) {}

    // The first line with the id is replaced; false when there is none.
    bool update(const QString &id, const Medicine &medicine);
    // The named lines take, in the given order, the positions they occupied; others stay.
    void reorderByIds(const QStringList &ids);

private:
    PrescriptionWorkspaceState &_state;
};

} // namespace orvanta
