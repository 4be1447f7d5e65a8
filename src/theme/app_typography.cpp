#include "theme/app_typography.h"

#include "theme/app_fonts.h"

namespace orvanta {

QFont TextStyle::font() const
{
    QFont f;
    if (!families.isEmpty())
        f.setFamilies(families);
    f.setPointSizeF(pointSize);
    f.setWeight(QFont::Weight(weight.value_or(400)));
    if (letterSpacing != 0)
        f.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    return f;
}

namespace AppTypography {

bool containsBangla(const QString &text)
{
    for (const char32_t cp : text.toUcs4()) {
        if (cp >= 0x0980 && cp <= 0x09FF)
            return true;
    }
    return false;
}

TextStyle ui(TextStyle style)
{
    style.families = AppFonts::uiFamilies();
    return style;
}

TextStyle bn(TextStyle style)
{
    style.families = AppFonts::banglaFamilies();
    const bool white = style.color && style.color->rgba() == 0xFFFFFFFFu;
    style.color = white ? QColor(Qt::white) : QColor(Qt::black);
    const int w = style.weight.value_or(400);
    style.weight = w < 600 ? w : 400;
    return style;
}

TextStyle forText(const QString &text, const TextStyle &style)
{
    return containsBangla(text) ? bn(style) : ui(style);
}

} // namespace AppTypography

} // namespace orvanta
