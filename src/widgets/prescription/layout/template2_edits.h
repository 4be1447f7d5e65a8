#pragma once
// What the rows and lines of the two-column layouts change in the prescription: moving a line
// or row, removing a row. Every change goes through the workspace state, so each one is an
// edit the state reports (unsaved work, the draft, the side panels), removals included.
// Indexes out of range change nothing.

#include "models/prescription/clinical_data.h"
#include "widgets/prescription/layout/template2_section_id.h"

#include <optional>

namespace orvanta {

class PrescriptionWorkspaceState;

class Template2Edits
{
public:
    explicit Template2Edits(PrescriptionWorkspaceState &state) : _state(state) {}

    void setComorbiditiesStandalone(bool standalone) { _standalone = standalone; }

    // A plain line dropped at its final index `to`; written back into the section's list and
    // text (referral selections, follow-up items and advice move in place).
    void reorderLine(Template2SectionId id, int from, int to);
    void removeNoteLine(int index);

    // Rows; `rawTo` is the gap a row was dropped into.
    void reorderChiefComplaints(int from, int rawTo);
    void removeChiefComplaint(int index);
    void reorderInvestigations(int from, int rawTo);
    void removeInvestigation(int index);
    void reorderReports(int from, int rawTo);
    void removeReport(int index);
    void removeDiagnosis(int index);
    void removeSystemicEnquiry(int index);
    void removeHistoryRow(int index);
    void removeComorbidityRow(int index);
    void removeAdvice(int index);

    // The history rows (comorbidities and operation notes left out while comorbidities stand
    // alone) and the comorbidity rows; none when there are none.
    std::optional<ClinicalEntryList> historyRows() const;
    std::optional<ClinicalEntryList> comorbidityRows() const;

    // The chief complaint item an open editor shows after a move from `from` to `to`.
    static int followMovedIndex(int open, int from, int to);

private:
    PrescriptionWorkspaceState &_state;
    bool _standalone = false;
};

} // namespace orvanta
