#pragma once
// How an inline section editor is bound to the prescription: the display text each section
// keeps for its items, the merges of the history and comorbidity editors (which share the
// history list with the operation notes), the editor key of one chief complaint, the wide-panel
// rule and how closing an editor resets the open-section state. The editors themselves belong
// to their sections; applyItems writes what an editor hands back through the workspace state.

#include "models/prescription/clinical_data.h"

#include <QString>

#include <optional>

namespace orvanta {

class PrescriptionWorkspaceState;

namespace inline_section_binding {

enum class LineFormat {
    // "name", the note on its own indented line.
    complaint,
    // "name - value (note)".
    complaintItem,
    // "? name  (5 days)", the note on its own indented line.
    diagnosis,
    // "name - note".
    investigation,
    // "name (note)".
    enquiry,
    // "name (note)", empty entries dropped.
    riskFactor
};

// Entries joined by a line break and "• ", with "• " in front; empty for no items.
QString displayText(const ClinicalEntryList &items, LineFormat format);

// "chiefComplaintItem:" + n: n when it names a complaint of the list, else none.
std::optional<int> complaintItemIndex(const QString &key, const std::optional<ClinicalEntryList> &complaints);
// The docked panel is wide when an editor asks for more than 520.
bool wideFor(int reportedWidth);

enum class Close {
    standard,
    // Also forgets the focused complaint.
    chiefComplaint,
    // Leaves the wide-panel flag as it is.
    followUpOrReferral
};
Close closeFor(const QString &key);

// An operation note is a history item whose "details" hold "ot_procedure".
bool isOtNote(const QVariantMap &item);
// The history editor's items (plus, while comorbidities have their own editor, the current
// "general" items), then the operation notes of the old list.
ClinicalEntryList historyMerge(const ClinicalEntryList &returned, const ClinicalEntryList &current,
                               bool comorbiditiesStandalone);
// The comorbidity editor's items, then the other non-general history, then the operation notes;
// also sets comorbiditiesData and comorbidities.
void comorbidityMerge(ClinicalData &clinical, const ClinicalEntryList &returned);

// Writes an editor's items for a section key ("chiefComplaint", "diagnosis", "investigation",
// "systemicEnquiry", "riskFactor", "history", "comorbidities") with the section's text; false
// for another key.
bool applyItems(PrescriptionWorkspaceState &state, const QString &key, const ClinicalEntryList &items,
                bool comorbiditiesStandalone = false);

} // namespace inline_section_binding
} // namespace orvanta
