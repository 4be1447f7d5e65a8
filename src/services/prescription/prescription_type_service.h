#pragma once
// Whether the doctor writes outdoor or indoor prescriptions, so that the matching form opens.
// Kept under the preference "selected_prescription_type" ("outdoor" or "indoor") and cached
// after the first read or save. Whoever writes the preference behind this service's back
// drops the cache afterwards (dropCache), so the next read goes to the store again.
// Event loop only.

#include "models/prescription/saved_prescription.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace orvanta {

class Preferences;

class PrescriptionTypeService
{
public:
    static constexpr char kKey[] = "selected_prescription_type";

    struct Deps
    {
        Preferences &preferences;
    };

    explicit PrescriptionTypeService(Deps deps);

    // The cached type, else the stored name read exactly (anything else, or nothing, is
    // outdoor); reading writes nothing.
    QCoro::Task<PrescriptionType> getPrescriptionType();
    // Stores the type's name, then caches it. Throws std::runtime_error when the preference
    // cannot be written; the cache then stays as it was.
    QCoro::Task<void> savePrescriptionType(PrescriptionType type);
    void dropCache();

private:
    Deps _deps;
    std::optional<PrescriptionType> _cached;
};

} // namespace orvanta
