#pragma once
// The examination section's content: the examination text grouped under its headings (a
// checkbox per heading dims its findings while reviewing, a heading with an editor tab opens
// the editor there) or as a flat list, each finding removable on its own.

#include "widgets/clinical/sections/clinical_section_views.h"

namespace orvanta {

class ExaminationSectionView
{
public:
    // The text shown: the stored text, or the record's preview when the text is empty or damaged.
    static QString display(const PrescriptionWorkspaceState &state);
    // Null when there is no examination text.
    static QWidget *build(ClinicalSectionViewContext &ctx);
};

} // namespace orvanta
