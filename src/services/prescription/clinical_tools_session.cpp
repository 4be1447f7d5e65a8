#include "services/prescription/clinical_tools_session.h"

#include "services/prescription/prescription_workspace_state.h"

namespace orvanta {

ClinicalToolsSession::ClinicalToolsSession(PrescriptionWorkspaceState &state)
    : _state(state), _entriesPatient(WorkspacePatientBinding::patientKey(state)),
      _binding(state, QStringLiteral("ClinicalToolsSession"))
{}

ClinicalToolsEntries ClinicalToolsSession::entries() const
{
    // A calculator filled in for one patient never greets the next one.
    if (WorkspacePatientBinding::patientKey(_state) != _entriesPatient)
        return {};
    return _entries;
}

ClinicalToolsLauncher::Opening ClinicalToolsSession::opening()
{
    return {.start = entries(),
            .onStateChanged
            = _binding.bind<ClinicalToolsEntries>([this](ClinicalToolsEntries e) { takeDialogState(std::move(e)); }),
            .onInsert = _binding.bind<QString>([this](QString text) { insertResult(text); })};
}

void ClinicalToolsSession::takeDialogState(ClinicalToolsEntries entries)
{
    _entries = std::move(entries);
    _entriesPatient = WorkspacePatientBinding::patientKey(_state);
}

void ClinicalToolsSession::insertResult(const QString &text) { _state.addExaminationToolResult(text); }

} // namespace orvanta
