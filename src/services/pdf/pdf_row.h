#pragma once
// Children side by side. A child of flex 0 takes its own width (within what is left); the
// width that remains is shared by the flex children in proportion to their flex, each laid out
// at exactly its share. Children are placed at the top, centre or bottom of the row.

#include "services/pdf/pdf_element.h"

#include <QList>

namespace orvanta {

class PdfRow : public PdfElement
{
public:
    enum class Cross {
        start,
        center,
        end
    };
    // Where children of no flex go when the row is wider than they are.
    enum class Main {
        start,
        center,
        end
    };

    struct Item
    {
        PdfElementPtr element;
        int flex = 0;
    };

    explicit PdfRow(QList<Item> items, Cross cross = Cross::start, Main main = Main::start);

    const QList<Item> &items() const { return _items; }

    void layout(QPaintDevice *device, const PdfConstraints &constraints) override;
    void paint(PdfPaintContext &context, const QPointF &topLeft) const override;

private:
    QList<Item> _items;
    Cross _cross;
    Main _main;
    QList<QPointF> _offsets;
};

} // namespace orvanta
