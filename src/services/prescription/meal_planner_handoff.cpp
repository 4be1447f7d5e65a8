#include "services/prescription/meal_planner_handoff.h"

#include "services/prescription/prescription_workspace_state.h"
#include "services/prescription/workspace_tool_launch.h"

namespace orvanta {

namespace wtl = workspace_tool_launch;

MealPlannerHandoff::MealPlannerHandoff(Deps deps)
    : _deps(std::move(deps)), _binding(_deps.state, QStringLiteral("MealPlannerHandoff"))
{}

MealPlannerDrawerInputs MealPlannerHandoff::inputs()
{
    const auto &state = _deps.state;
    const auto &patient = state.patientInfo();
    const auto &clinical = state.clinicalData();
    const auto stored = _deps.storedPatient ? _deps.storedPatient() : nullptr;
    MealPlannerDrawerInputs in;
    in.patientName = patient.name();
    in.age = patient.age();
    in.gender = patient.gender();
    in.patientId = patient.patientId();
    in.weightKg = wtl::mealPlannerWeight(stored ? stored->weight : std::nullopt, clinical);
    in.heightCm = wtl::mealPlannerHeight(stored ? stored->height : std::nullopt, clinical);
    in.serumCreatinine = wtl::mealPlannerCreatinine(clinical);
    in.medicationNames = wtl::mealPlannerMedicationNames(state.medicines());
    in.diagnosisNames = wtl::mealPlannerDiagnosisNames(clinical);
    in.addToAdvice = _binding.bind<QString>([this](QString line) { addToAdvice(line); });
    in.vitalsChanged = _binding.bind<std::optional<double>, std::optional<double>>(
        [this](std::optional<double> weight, std::optional<double> height) { writeVitals(weight, height); });
    return in;
}

bool MealPlannerHandoff::addToAdvice(const QString &line)
{
    QStringList lines = _deps.state.adviceLines();
    if (lines.contains(line))
        return false;
    lines.append(line);
    _deps.state.setAdvice(lines);
    return true;
}

bool MealPlannerHandoff::writeVitals(std::optional<double> weightKg, std::optional<double> heightCm)
{
    ClinicalData changed = _deps.state.clinicalData();
    if (!wtl::writeBackVitals(changed, weightKg, heightCm))
        return false;
    _deps.state.editClinicalData(QLatin1String(workspace_section::kExamination),
                                 [&changed](ClinicalData &c) { c.examinationData = changed.examinationData; });
    return true;
}

} // namespace orvanta
