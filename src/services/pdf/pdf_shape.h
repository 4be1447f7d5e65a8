#pragma once
// Plain drawn shapes: a filled bar, a filled circle, a full-width rule and a dashed line.

#include "services/pdf/pdf_element.h"

#include <QColor>

namespace orvanta {

class PdfShape : public PdfElement
{
public:
    enum class Kind {
        bar,
        circle,
        rule,
        dashes
    };

    // A filled rectangle of the given size.
    static PdfElementPtr bar(qreal width, qreal height, const QColor &color);
    // A filled circle of the given diameter.
    static PdfElementPtr circle(qreal diameter, const QColor &color);
    // A horizontal line across the whole width offered.
    static PdfElementPtr rule(qreal thickness, const QColor &color);
    // `count` dashes of `length`, `thickness` thick, `gap` apart.
    static PdfElementPtr dashes(int count, qreal length, qreal thickness, qreal gap, const QColor &color);

    PdfShape(Kind kind, QSizeF size, const QColor &color, int count = 0, qreal gap = 0);

    Kind kind() const { return _kind; }
    QColor color() const { return _color; }

    void layout(QPaintDevice *device, const PdfConstraints &constraints) override;
    void paint(PdfPaintContext &context, const QPointF &topLeft) const override;

private:
    Kind _kind;
    QSizeF _given;
    QColor _color;
    int _count;
    qreal _gap;
};

} // namespace orvanta
