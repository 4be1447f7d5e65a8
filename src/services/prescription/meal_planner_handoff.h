#pragma once
// The workspace's side of the meal planner: the patient context it opens with (name, age, sex,
// weight, height, serum creatinine, medicines, diagnoses; each looked for in the stored patient
// record, the examination record and the prescription's texts, in that order) and what the
// planner sends back: an advice line, and the weight and height the doctor changed.
//
// The inputs are computed when asked for, from the prescription as it is then. Their callbacks
// are bound to this hand-off and to the patient open now (WorkspacePatientBinding).
//
// Event loop only.

#include "models/patient/saved_patient.h"
#include "services/meal_plan/meal_planner_drawer_inputs.h"
#include "services/prescription/workspace_patient_binding.h"

#include <functional>
#include <memory>
#include <optional>

namespace orvanta {

class PrescriptionWorkspaceState;

class MealPlannerHandoff
{
public:
    struct Deps
    {
        PrescriptionWorkspaceState &state;
        // The workspace patient's stored record; null (or empty) when there is none.
        std::function<std::shared_ptr<const SavedPatient>()> storedPatient;
    };

    explicit MealPlannerHandoff(Deps deps);

    MealPlannerDrawerInputs inputs();

    // The callbacks, unguarded. An advice line already present adds nothing; false when
    // nothing changed.
    bool addToAdvice(const QString &line);
    // Weight and height above 0 written into the examination record as texts ("72.0"); false
    // when neither is given or both are already there. The examination text is left as it is.
    bool writeVitals(std::optional<double> weightKg, std::optional<double> heightCm);

private:
    Deps _deps;
    WorkspacePatientBinding _binding;
};

} // namespace orvanta
