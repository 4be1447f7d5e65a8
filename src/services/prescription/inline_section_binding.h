#pragma once
// How an inline section editor is bound to the prescription: the display text each section
// keeps for its items, the merges of the history and comorbidity editors (which share the
// history list with the operation notes), the editor key of one chief complaint, the wide-panel
// rule and how closing an editor resets the open-section state. The editors themselves belong
// to their sections; applyItems writes what an editor hands back through the workspace state.

#include "models/prescription/clinical_data.h"
#include "services/clinical/plan_investigation_bridge.h"

#include <QString>

#include <optional>

namespace orvanta {

class HistoryTextBuilder;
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
// What the comorbidity editor starts from: comorbiditiesData marked "general" when it holds
// any, else the history's "general" items.
ClinicalEntryList comorbiditySeed(const ClinicalData &clinical);
// The comorbidity editor's items, then the other non-general history, then the operation notes;
// also sets comorbiditiesData and comorbidities.
void comorbidityMerge(ClinicalData &clinical, const ClinicalEntryList &returned);

// Writes an editor's items for a section key ("chiefComplaint", "diagnosis", "investigation",
// "systemicEnquiry", "riskFactor", "history", "comorbidities") with the section's text; false
// for another key. The history text comes from `history` when given (grouped as asked), else
// one bullet line per item name.
bool applyItems(PrescriptionWorkspaceState &state, const QString &key, const ClinicalEntryList &items,
                bool comorbiditiesStandalone = false, const HistoryTextBuilder *history = nullptr,
                bool groupHistory = true);

// The plan editors' lines as the section's text.
QString planText(const QStringList &lines);
// The tests linked to the chosen plans: the missing ones join the investigations (text
// rewritten, one edit) and nothing changes when all are ordered already. What the plan editor
// tells the doctor: (added, already present).
PlanInvestigationBridge::Result addPlanTests(PrescriptionWorkspaceState &state, const QStringList &testNames);

} // namespace inline_section_binding
} // namespace orvanta
