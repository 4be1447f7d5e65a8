#pragma once
// The notes section (typed lines, edited in place), the referral and follow-up summaries that
// open their pickers, and the investigation discount.

#include "widgets/clinical/sections/clinical_section_views.h"

namespace orvanta {

class NotesSectionViews
{
public:
    using Context = ClinicalSectionViewContext;
    static QWidget *notes(Context &ctx);
    static QWidget *referral(Context &ctx);
    static QWidget *followUp(Context &ctx);
    static QWidget *discount(Context &ctx);

    static QString referralSummary(const PrescriptionWorkspaceState &state);
    static QString followUpSummary(const PrescriptionWorkspaceState &state);

    static constexpr const char *kDiscountPresets[] = {"5", "10", "15", "20", "25", "30", "40", "50"};
};

} // namespace orvanta
