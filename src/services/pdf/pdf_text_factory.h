#pragma once
// Makes the text elements of printed documents from any mix of Latin and Bangla: the text is
// cleaned (safeBanglaFix); Latin runs are set in the Latin font with a little word spacing,
// Bangla runs in the Bangla print font, each run in its own font on shared baselines; lines
// are 2.5 points apart. A flowing text may be split at a page end.
//
// Throws BanglaFontStateError for a text with Bangla while no Bangla font is loaded.

#include "services/pdf/pdf_element.h"

#include <QColor>
#include <QFont>
#include <QString>

#include <optional>

namespace orvanta {

struct PdfTextOptions
{
    std::optional<QColor> color;
    bool flowAcrossPages = false;
    std::optional<QFont::Weight> weight;
    std::optional<Qt::Alignment> alignment;
};

class PdfTextFactory
{
public:
    static constexpr qreal kWordSpacing = 1.5;
    static constexpr qreal kLineSpacing = 2.5;

    // `latin` names the Latin family (its size and weight are set per text).
    explicit PdfTextFactory(QFont latin);

    // An empty text (after cleaning) gives an empty element of no size.
    PdfElementPtr text(const QString &text, qreal fontSize, const PdfTextOptions &options = {}) const;
    // The Latin font at a size and weight, as texts use it.
    QFont latinFont(qreal fontSize, std::optional<QFont::Weight> weight = std::nullopt) const;

private:
    QFont _latin;
};

} // namespace orvanta
