#pragma once
// A box around at most one child: fixed or limited size, padding, fill, border with rounded
// corners, and the child's alignment inside. With no child it is a spacer. A box of no fixed
// height passes page spanning through to its child, so a padded flowing text still flows.

#include "services/pdf/pdf_element.h"

#include <QColor>

#include <optional>

namespace orvanta {

struct PdfBoxStyle
{
    QMarginsF padding;
    std::optional<qreal> width;
    std::optional<qreal> height;
    std::optional<qreal> maxWidth;
    QColor fill; // none when invalid
    QColor borderColor; // no border when invalid or borderWidth is 0
    qreal borderWidth = 0;
    qreal radius = 0;
    // Where the child sits when the box is larger than it.
    Qt::Alignment alignment = Qt::AlignTop | Qt::AlignLeft;
    // Takes the whole width offered.
    bool fillWidth = false;
};

class PdfBox : public PdfElement
{
public:
    PdfBox(PdfElementPtr child, PdfBoxStyle style);

    // An empty box of the given size.
    static PdfElementPtr spacer(qreal width, qreal height);
    static PdfElementPtr gap(qreal height) { return spacer(0, height); }
    static PdfElementPtr padded(PdfElementPtr child, const QMarginsF &padding);

    const PdfElementPtr &child() const { return _child; }
    const PdfBoxStyle &style() const { return _style; }

    void layout(QPaintDevice *device, const PdfConstraints &constraints) override;
    void paint(PdfPaintContext &context, const QPointF &topLeft) const override;

    bool canSpan() const override;
    bool hasMore() const override;
    std::unique_ptr<PdfSpanContext> saveContext() const override;
    void applyContext(const PdfSpanContext &saved) override;
    void restoreContext(const PdfSpanContext &saved) override;
    void resetContext() override;

private:
    QMarginsF insets() const;

    PdfElementPtr _child;
    PdfBoxStyle _style;
    QPointF _childOffset;
};

} // namespace orvanta
