#pragma once
// Draws a dose with its fraction stacked ("২" then ½ as a small numerator over a bar over a
// denominator) with QPainter alone. The dose box popup, the suppository quantities and the
// medicine cards use it so fractions look alike everywhere.

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QSizeF>
#include <QString>

class QPainter;

namespace orvanta {

class DoseFractionPainter
{
public:
    struct Face
    {
        QString whole; // may be empty ("১/২")
        QString numerator; // empty: no fraction, `whole` is plain text
        QString denominator;

        bool isFraction() const { return !numerator.isEmpty(); }
        bool operator==(const Face &) const = default;
    };

    // The face of a dose code: the fraction codes and the halves of -20 and below stacked,
    // every other code as its label (DoseCode::label).
    static Face faceOf(int code, bool bangla);
    // The face of a written quantity: "২ ১/২", "১/৪", "1 1/2" stacked; any other text plain.
    static Face parse(const QString &text);

    // The size the face takes in `font`.
    static QSizeF size(const Face &face, const QFont &font);
    // Draws the face centred in `rect` (or aligned as given).
    static void paint(QPainter &painter, const QRectF &rect, const Face &face, const QFont &font,
                      const QColor &color, Qt::Alignment alignment = Qt::AlignCenter);
};

} // namespace orvanta
