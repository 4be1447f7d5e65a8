#pragma once
// The dotted leader between the cells of a printed medicine line: a row of grey dashes that
// fills the width it is given (clipped at the right edge), inset 2 points left and right.

#include "services/pdf/pdf_element.h"

#include <QFont>

#include <memory>

namespace orvanta {

class PdfLeader : public PdfElement
{
public:
    // `font` sets the dashes (its size and letter spacing as given); `inset` pads above and below.
    PdfLeader(QFont font, qreal inset);
    ~PdfLeader() override;

    void layout(QPaintDevice *device, const PdfConstraints &constraints) override;
    void paint(PdfPaintContext &context, const QPointF &topLeft) const override;

    static constexpr int kDashes = 80;
    static constexpr qreal kSidePadding = 2;

private:
    QFont _font;
    qreal _inset;
    std::unique_ptr<PdfTextLayout> _dashes;
};

} // namespace orvanta
