#pragma once
// The workspace's side of the clinical scoring tools: the values the doctor entered and the
// results computed, by tool id, kept while the workspace lives so that reopening the dialog
// shows them again (they are in neither the draft nor the saved prescription), and the result
// the doctor inserts, which becomes a tool block of the examination text.
//
// The entries belong to the patient they were entered for: once the workspace holds another
// patient the dialog opens empty, and callbacks handed out for the earlier patient are dropped.
//
// Event loop only.

#include "services/clinical/clinical_tools_launcher.h"
#include "services/prescription/workspace_patient_binding.h"

namespace orvanta {

class PrescriptionWorkspaceState;

class ClinicalToolsSession
{
public:
    explicit ClinicalToolsSession(PrescriptionWorkspaceState &state);

    // What the dialog opens with, its callbacks bound to this session and the patient now open.
    ClinicalToolsLauncher::Opening opening();
    // The entries the dialog would open with now.
    ClinicalToolsEntries entries() const;

    // The callbacks, unguarded: the dialog's entries replace the held ones; a non-blank
    // result is appended to the examination as a tool block (an unsaved edit).
    void takeDialogState(ClinicalToolsEntries entries);
    void insertResult(const QString &text);

private:
    PrescriptionWorkspaceState &_state;
    ClinicalToolsEntries _entries;
    QString _entriesPatient;
    WorkspacePatientBinding _binding;
};

} // namespace orvanta
