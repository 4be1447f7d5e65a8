#pragma once
// What the meal planner panel opens with for one patient, and what it can send back: a line of
// the plan for the prescription's advice, and the weight and height the doctor changed in it.
// Texts are "" when unknown.

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace orvanta {

struct MealPlannerDrawerInputs
{
    QString patientName;
    QString age;
    QString weightKg;
    QString gender;
    QString heightCm;
    QString serumCreatinine;
    QString patientId;
    QStringList medicationNames;
    QStringList diagnosisNames;
    std::function<void(QString line)> addToAdvice;
    std::function<void(std::optional<double> weightKg, std::optional<double> heightCm)> vitalsChanged;
};

} // namespace orvanta
