#pragma once
// Accent colours of the side menu entries and the workspace's side tool rail buttons.

#include "models/prescription/prescription_theme.h"
#include "theme/app_tokens.h"

#include <QColor>
#include <QString>

namespace orvanta {

enum class AppSection {
    summary,
    background,
    presentation,
    diagnosis,
    management,
    drugs,
    medicines,
    specialPopulations,
    monitoring,
    complications,
    education,
    seeAlso,
    relatedTopics,
    references,
    notes,
    recommendations,
};

// "AppSection.<member>"
QString toString(AppSection s);

namespace AppSectionColors {
QColor base(AppSection s);
// Dark brightness lightens the colour 28% of the way toward white.
QColor resolve(AppSection s, Brightness b);
// As resolve, but from the colourless column when the prescription theme is colourless.
QColor resolveForTheme(AppSection s, Brightness b, PrescriptionThemeMode mode);
} // namespace AppSectionColors

} // namespace orvanta
