#pragma once
// The "Results" box under the investigation section (the result fields entered for each test,
// labelled by the test's form) and the reports section (the patient's earlier investigations
// and stored results, and recording a new result).

#include "widgets/clinical/sections/clinical_section_views.h"

#include <optional>

namespace orvanta {

class ClinicalInvestigationRecords;

struct InvestigationViewState
{
    ClinicalInvestigationRecords *records = nullptr;
    bool *resultsExpanded = nullptr;
    int *recordedResultCount = nullptr;
    std::function<void()> refresh; // redraws both sections
    std::function<void(const QString &)> showMessage;
    // The reports section's empty hint (shown without a tap action); none while hints are off.
    std::optional<QString> reportsHint;
};

class InvestigationSectionViews
{
public:
    using Context = ClinicalSectionViewContext;

    // Null when no test has result fields.
    static QWidget *resultsBox(Context &ctx, const InvestigationViewState &inv);
    // The lines of one entry's results: "label: value (Ref: ...)", and the image mark.
    static QStringList resultLines(const ClinicalEntry &entry, const ClinicalInvestigationRecords *records);
    static QWidget *reports(Context &ctx, const InvestigationViewState &inv);
    // True when a previous entry has attachments, an image file that still exists, or a link.
    static bool hasAttachment(const QVariantMap &previous);
    // Re-reads the stored result count; true when it changed.
    static bool refreshRecordedCount(const PrescriptionWorkspaceState &state, const InvestigationViewState &inv);
};

} // namespace orvanta
