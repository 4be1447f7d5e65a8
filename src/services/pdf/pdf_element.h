#pragma once
// The element interface of the small PDF layout engine: an element lays itself out within
// constraints on the PDF writer (its paint device), then paints at a position. Lengths are
// points, y grows downwards.
//
// Page spanning: an element that can span pages (a flowing text, a flowing column, the
// partition of columns) keeps a continuation context. The page writer copies it
// (saveContext), puts a copy back to repaint a page (applyContext), continues after a copy on
// the next page (restoreContext), and after a layout with a bounded height asks whether part of
// the element remains (hasMore).

#include "utils/pdf_text_layout.h"

#include <QMarginsF>
#include <QPointF>
#include <QSizeF>

#include <limits>
#include <memory>

class QPainter;
class QPaintDevice;

namespace orvanta {

struct PdfConstraints
{
    static constexpr qreal kUnbounded = std::numeric_limits<qreal>::infinity();

    qreal maxWidth = 0;
    qreal maxHeight = kUnbounded;

    bool boundedHeight() const;
};

// What painting needs besides the painter: the sink that hears every text drawn.
struct PdfPaintContext
{
    QPainter &painter;
    PdfTextSink *textSink = nullptr;
};

class PdfSpanContext
{
public:
    virtual ~PdfSpanContext() = default;
    virtual std::unique_ptr<PdfSpanContext> clone() const = 0;
};

class PdfElement
{
public:
    virtual ~PdfElement() = default;

    // Sets size(); the width stays within constraints.maxWidth unless the content cannot.
    virtual void layout(QPaintDevice *device, const PdfConstraints &constraints) = 0;
    // Paints what the last layout placed, its top-left corner at `topLeft`.
    virtual void paint(PdfPaintContext &context, const QPointF &topLeft) const = 0;
    QSizeF size() const { return _size; }

    virtual bool canSpan() const { return false; }
    // After a layout with a bounded height: part of the element is left for the next page.
    virtual bool hasMore() const { return false; }
    // A copy of the current continuation context; null for an element that cannot span.
    virtual std::unique_ptr<PdfSpanContext> saveContext() const { return nullptr; }
    // The context becomes exactly `saved` (the page it was saved for is laid out again).
    virtual void applyContext(const PdfSpanContext &saved) {}
    // Continues where `saved` stopped (the part after that page).
    virtual void restoreContext(const PdfSpanContext &saved) {}
    // Starts again from the beginning.
    virtual void resetContext() {}

protected:
    QSizeF _size;
};

using PdfElementPtr = std::shared_ptr<PdfElement>;

} // namespace orvanta
