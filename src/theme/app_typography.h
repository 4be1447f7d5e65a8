#pragma once
// The choice between the UI and the Bangla text style.

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvanta {

// What a screen asks for when it draws text; families are the shown names (AppFonts).
struct TextStyle
{
    QStringList families;
    double pointSize = 14;
    std::optional<int> weight; // CSS-like 100..900; none counts as 400
    std::optional<QColor> color;
    double letterSpacing = 0;

    QFont font() const;
    bool operator==(const TextStyle &) const = default;
};

namespace AppTypography {
// True at the first code point in U+0980..U+09FF (surrogate pairs count as one code point).
bool containsBangla(const QString &text);
// The style in the UI families, otherwise unchanged.
TextStyle ui(TextStyle style);
// The style in the Bangla families; white stays white and every other colour (or none) becomes
// black; weights of 600 and more drop to 400 (the Bangla faces have no readable heavy weight).
TextStyle bn(TextStyle style);
// bn for a text that holds any Bangla, else ui.
TextStyle forText(const QString &text, const TextStyle &style);
} // namespace AppTypography

} // namespace orvanta
