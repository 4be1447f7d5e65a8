#include "services/prescription/interaction_patient_context.h"

#include "services/prescription/prescription_workspace_state.h"
#include "services/prescription/workspace_tool_launch.h"

namespace orvanta {

std::shared_ptr<const SavedPatient> InteractionPatientContext::compute(std::shared_ptr<const SavedPatient> stored,
                                                                       const ClinicalData &clinical)
{
    if (!stored)
        return nullptr;
    // No derived condition: the record itself (a copy otherwise, even when the record already
    // names them all, as the conditions list is rebuilt).
    if (workspace_tool_launch::derivedConditions(clinical).isEmpty())
        return stored;
    const QStringList conditions
        = workspace_tool_launch::interactionConditions(stored->chronicConditions.value_or(QStringList{}), clinical);
    auto copy = std::make_shared<SavedPatient>(*stored);
    copy->chronicConditions = conditions;
    return copy;
}

std::shared_ptr<const SavedPatient> InteractionPatientContext::forState(const PrescriptionWorkspaceState &state)
{
    const auto &p = state.patientInfo();
    const auto &c = state.clinicalData();
    const QString key = QStringList{p.internalPatientId().value_or(QString()), p.patientId(),
                                    QString::number(qHash(c.examination)), QString::number(qHash(c.history)),
                                    QString::number(qHash(c.diagnosis))}
                            .join(QLatin1Char('|'));
    if (_key != key) {
        _patient = compute(_deps.storedPatient ? _deps.storedPatient() : nullptr, c);
        _key = key;
    }
    return _patient;
}

} // namespace orvanta
