#pragma once
// The accent colour of each clinical section group, shared by the sections panel and every
// picker: the prescription theme's colour of the group, made readable (a colour too light for
// a white card, or too dark for a dark one, gives a slate instead). The colourless theme uses
// fixed navy and slate shades.

#include "models/prescription/prescription_theme.h"

#include <QColor>
#include <QString>

namespace orvanta {

enum class ClinicalChipSection {
    complaint,
    negativeHistory,
    history,
    examination,
    diagnosis,
    investigation,
    plan,
    otNote,
    treatment,
    followUp,
    referral,
    medicine,
    advice
};

class ClinicalChipAccent
{
public:
    static QColor fromTheme(const PrescriptionTheme &theme, ClinicalChipSection section, bool dark);
    // The section of a workspace section key: history and comorbidities share "history",
    // systemic enquiry is "negativeHistory"; unknown keys count as notes ("plan").
    static ClinicalChipSection sectionOf(const QString &key);
    // Relative luminance (sRGB), 0..1.
    static double luminance(const QColor &c);
};

} // namespace orvanta
