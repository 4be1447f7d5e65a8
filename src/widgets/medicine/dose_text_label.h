#pragma once
// A dose text such as "তারপর ১/২+০+১ ১/২ টি" drawn with its fractions stacked, as the dose box
// and the medicine card draw them. It wraps at blanks onto at most `maxLines` lines and ends
// the last with "…" when the text does not fit; the whole text is its tooltip.

#include "widgets/medicine/dose_fraction_painter.h"

#include <QList>
#include <QWidget>

namespace orvanta {

class DoseTextLabel : public QWidget
{
    Q_OBJECT
public:
    // One unbreakable piece: a word, or a dose whose fraction is stacked. `spaceBefore` marks a
    // blank before it, where a line may break.
    struct Piece
    {
        DoseFractionPainter::Face face;
        bool spaceBefore = false;

        bool operator==(const Piece &) const = default;
    };

    DoseTextLabel(const QString &text, const QFont &font, const QColor &color, int maxLines, QWidget *parent = nullptr);

    const QString &text() const { return _text; }

    // "১/২", "১ ১/২", "1/4" (Bangla or ASCII digits) become stacked faces; the rest stays words.
    static QList<Piece> pieces(const QString &text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    struct Placed
    {
        int piece;
        double x;
        int line;
    };
    // The pieces placed within `width`; `elided` when some did not fit.
    QList<Placed> place(double width, bool *elided) const;
    double lineHeight() const;

    QString _text;
    QFont _font;
    QColor _color;
    int _maxLines;
    QList<Piece> _pieces;
    QList<double> _widths;
    double _space = 0;
};

} // namespace orvanta
