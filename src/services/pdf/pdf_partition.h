#pragma once
// Flowing columns side by side: each part has a fixed width or a share of what the fixed parts
// leave. The partition spans pages as long as any of its parts does, so the columns stay side
// by side until all of them end; a part that has ended stays empty on later pages.

#include "services/pdf/pdf_element.h"

#include <QList>

#include <optional>

namespace orvanta {

class PdfPartition : public PdfElement
{
public:
    struct Part
    {
        PdfElementPtr element;
        std::optional<qreal> width; // fixed width; none: a share of the rest
        int flex = 1;
    };

    explicit PdfPartition(QList<Part> parts);

    const QList<Part> &parts() const { return _parts; }

    void layout(QPaintDevice *device, const PdfConstraints &constraints) override;
    void paint(PdfPaintContext &context, const QPointF &topLeft) const override;

    bool canSpan() const override { return true; }
    bool hasMore() const override;
    std::unique_ptr<PdfSpanContext> saveContext() const override;
    void applyContext(const PdfSpanContext &saved) override;
    void restoreContext(const PdfSpanContext &saved) override;
    void resetContext() override;

private:
    QList<Part> _parts;
    QList<qreal> _xs;
};

} // namespace orvanta
