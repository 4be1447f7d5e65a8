#pragma once
// The surgical and treatment plan sections (entries with their Bangla continuation lines,
// edited in a dialog, cleared after a confirmation) and the operation notes section.

#include "widgets/clinical/sections/clinical_section_views.h"

namespace orvanta {

class PlanSectionViews
{
public:
    using Context = ClinicalSectionViewContext;
    static QWidget *plan(Context &ctx, const QString &key);
    static QWidget *otNotes(Context &ctx);
    // "Edit plan line": Delete, Cancel, Save (an empty text removes the entry).
    static void editPlanLine(PrescriptionWorkspaceState &state, const QString &key, int index, QWidget *parent);
};

} // namespace orvanta
