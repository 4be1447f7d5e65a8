#include "services/prescription/workspace_patient_binding.h"

namespace orvanta {

WorkspacePatientBinding::WorkspacePatientBinding(PrescriptionWorkspaceState &state, QString logName)
    : _life(std::make_shared<const Life>(Life{&state, std::move(logName)}))
{}

QString WorkspacePatientBinding::patientKey(const PrescriptionWorkspaceState &state)
{
    const auto &p = state.patientInfo();
    return p.patientId() + QLatin1Char('|') + p.internalPatientId().value_or(QString()) + QLatin1Char('|')
        + p.name().trimmed();
}

} // namespace orvanta
