#pragma once
// The investigations a surgical or treatment plan needs, added to the prescription's
// investigations when they are not ordered yet. A test counts as ordered when an investigation
// of the same name is present, compared without regard to case or spacing.

#include "models/prescription/clinical_data.h"

#include <QStringList>

namespace orvanta {

class PlanInvestigationBridge
{
public:
    struct Result
    {
        QStringList added;
        QStringList alreadyPresent;
    };

    // Appends {"name": test} for every non-blank test not yet ordered (a name given twice is
    // added once) and, when one was added, rewrites the investigation text from the items.
    // Without investigation items the list starts from the investigation text's lines, so
    // tests typed there count as ordered and stay.
    static Result addMissingTests(ClinicalData &data, const QStringList &testNames);

    // "name - value (note)" per item, as a bullet text.
    static QString investigationText(const ClinicalEntryList &items);
};

} // namespace orvanta
