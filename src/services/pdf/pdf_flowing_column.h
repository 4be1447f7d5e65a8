#pragma once
// A stack of children, top to bottom, that continues on the next page when it does not fit:
// the column hands the page writer its continuation context (where this page's part starts,
// where the next page's part starts, and the split child's own state on both sides).
//
// Rules of a bounded layout, in points:
// - a child fits when its bottom passes the offered height by no more than 0.01;
// - a child that does not fit moves to the next page, except a flowing text (any child that can
//   span), which is split when at least 18 points are left and its first part takes more than
//   0.01 points;
// - a child taller than any page is printed alone at the top of a full-height page, overflowing
//   it (a page is full height when it offers at least the largest height ever offered);
// - a page offering less than 18 points takes exactly one child, whatever its height.

#include "services/pdf/pdf_element.h"

#include <QList>
#include <QMap>

namespace orvanta {

class PdfFlowingColumnContext : public PdfSpanContext
{
public:
    int startIndex = 0;
    std::unique_ptr<PdfSpanContext> startState;
    int nextIndex = 0;
    std::unique_ptr<PdfSpanContext> nextState;

    std::unique_ptr<PdfSpanContext> clone() const override;
    // Copies the source's indexes and clones of its states.
    void apply(const PdfFlowingColumnContext &source);
};

class PdfFlowingColumn : public PdfElement
{
public:
    explicit PdfFlowingColumn(QList<PdfElementPtr> children);

    const QList<PdfElementPtr> &children() const { return _children; }
    // The column's own context (not a copy).
    PdfFlowingColumnContext &context() { return _context; }
    const PdfFlowingColumnContext &context() const { return _context; }
    // Child index -> distance from the column's top, for the children the last layout placed.
    const QMap<int, qreal> &offsets() const { return _offsets; }
    qreal largestHeightSeen() const { return _largestHeight; }

    void layout(QPaintDevice *device, const PdfConstraints &constraints) override;
    void paint(PdfPaintContext &context, const QPointF &topLeft) const override;

    bool canSpan() const override { return true; }
    bool hasMore() const override { return _context.nextIndex < _children.size(); }
    std::unique_ptr<PdfSpanContext> saveContext() const override { return _context.clone(); }
    void applyContext(const PdfSpanContext &saved) override;
    void restoreContext(const PdfSpanContext &saved) override;
    void resetContext() override;

    static constexpr qreal kShortPage = 18;
    static constexpr qreal kTolerance = 0.01;

private:
    void layoutShortPage(QPaintDevice *device, const PdfConstraints &constraints, qreal maxHeight);
    void layoutGeneral(QPaintDevice *device, const PdfConstraints &constraints, qreal maxHeight);
    // Lays a child out for this page: the start child continues from the start state, any other
    // spanning child starts from its beginning.
    void prepareChild(int index);

    QList<PdfElementPtr> _children;
    PdfFlowingColumnContext _context;
    QMap<int, qreal> _offsets;
    qreal _largestHeight = 0;
};

} // namespace orvanta
