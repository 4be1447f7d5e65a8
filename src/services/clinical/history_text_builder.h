#pragma once
// The history section's text as it is shown and printed: one line per history item, grouped
// under category titles when asked. The line wording and the category rules live behind this
// interface.

#include "models/prescription/clinical_data.h"

#include <QString>

namespace orvanta {

class HistoryTextBuilder
{
public:
    struct Options
    {
        // Leaves out items marked "excludeFromPrint" and adds ICD codes to condition lines.
        bool forPrint = false;
        // One titled block per category (when the items fall into two or more).
        bool grouping = true;
        // Leaves out the items whose "forField" is "general".
        bool excludeGeneral = false;
        // Keeps only the items whose "forField" is "general".
        bool generalOnly = false;
    };

    virtual ~HistoryTextBuilder() = default;
    // Operation notes are always left out; the empty text when nothing is left.
    virtual QString buildHistoryText(const ClinicalEntryList &items, Options options) const = 0;
    // One item's printable line.
    virtual QString renderHistoryLine(const ClinicalEntry &item, bool forPrint) const = 0;
};

} // namespace orvanta
