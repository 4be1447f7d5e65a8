#pragma once
// The edits of a phase's advanced panel (alternate days with their "every N units" clause,
// the "this way" clause, without end, and weekday chips), as plain functions on the editor's
// draft, and the texts the panel and the phase chip show.

#include "services/medicine/medicine_line_rows.h"

namespace orvanta {

class ScheduleAdvancedEdits
{
public:
    // A phase is advanced when it is not plain daily: another frequency, a repeat mark, the
    // alternate-days pattern or the "this way" clause.
    static bool isAdvanced(const ScheduleRowData &row);
    static bool anyExpanded(const MedicineLineDraft &draft);
    static bool alternateDays(const ScheduleRowData &row);
    static bool continues(const ScheduleRowData &row);
    static bool tillContinues(const ScheduleRowData &row);

    // English unit words become their Bangla units; a continue-until unit the clause cannot
    // print becomes a month. Returns true when the row changed.
    static bool normalise(ScheduleRowData &row);

    static bool toggleAlternateDays(MedicineLineDraft &draft, int row);
    static bool toggleRepeatClause(MedicineLineDraft &draft, int row);
    static bool toggleContinue(MedicineLineDraft &draft, int row);
    // A typed count of units between doses (Bangla or ASCII digits); blank clears it. Returns
    // the message to show for text that is no count; the draft is then unchanged.
    static QString setTillNumber(MedicineLineDraft &draft, int row, const QString &text, bool english);
    static bool setTillUnit(MedicineLineDraft &draft, int row, const QString &unit);
    // Adds or removes one weekday (0 = Sunday); the row itself is untouched.
    static bool toggleWeekday(MedicineLineDraft &draft, int row, int day);

    static QString phaseLabel(int row, bool english);
    static QString weekdayLabel(int day, bool english);
};

} // namespace orvanta
