#pragma once
// The patient the interaction engine and the safety strip judge: the stored patient record, or
// a copy whose chronic conditions also carry what the examination, history and diagnosis
// texts say (pregnancy, lactation, CKD, hepatic impairment). Asked for at every rebuild of the
// medicine list, so it is kept until one of the ids or the three texts changes. Changes to the
// stored record elsewhere do not refresh it.

#include "models/patient/saved_patient.h"
#include "models/prescription/clinical_data.h"

#include <functional>
#include <memory>
#include <optional>

namespace orvanta {

class PrescriptionWorkspaceState;

class InteractionPatientContext
{
public:
    struct Deps
    {
        // The workspace patient's stored record; null when there is none.
        std::function<std::shared_ptr<const SavedPatient>()> storedPatient;
    };

    explicit InteractionPatientContext(Deps deps) : _deps(std::move(deps)) {}

    std::shared_ptr<const SavedPatient> forState(const PrescriptionWorkspaceState &state);
    // Without the cache: the record itself, or a copy with the derived conditions; null
    // without a record.
    static std::shared_ptr<const SavedPatient> compute(std::shared_ptr<const SavedPatient> stored,
                                                       const ClinicalData &clinical);

private:
    Deps _deps;
    std::optional<QString> _key;
    std::shared_ptr<const SavedPatient> _patient;
};

} // namespace orvanta
