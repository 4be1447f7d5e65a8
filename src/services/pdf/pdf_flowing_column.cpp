#include "services/pdf/pdf_flowing_column.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace orvanta {

namespace {

std::unique_ptr<PdfSpanContext> cloneOf(const std::unique_ptr<PdfSpanContext> &state)
{
    return state ? state->clone() : nullptr;
}

} // namespace

std::unique_ptr<PdfSpanContext> PdfFlowingColumnContext::clone() const
{
    auto c = std::make_unique<PdfFlowingColumnContext>();
    c->apply(*this);
    return c;
}

void PdfFlowingColumnContext::apply(const PdfFlowingColumnContext &source)
{
    startIndex = source.startIndex;
    startState = cloneOf(source.startState);
    nextIndex = source.nextIndex;
    nextState = cloneOf(source.nextState);
}

PdfFlowingColumn::PdfFlowingColumn(QList<PdfElementPtr> children) : _children(std::move(children)) {}

void PdfFlowingColumn::applyContext(const PdfSpanContext &saved)
{
    _context.apply(static_cast<const PdfFlowingColumnContext &>(saved));
}

void PdfFlowingColumn::restoreContext(const PdfSpanContext &saved)
{
    const auto &s = static_cast<const PdfFlowingColumnContext &>(saved);
    _context.startIndex = s.nextIndex;
    _context.startState = cloneOf(s.nextState);
}

void PdfFlowingColumn::resetContext() { _context = PdfFlowingColumnContext(); }

void PdfFlowingColumn::prepareChild(int index)
{
    PdfElement &child = *_children.at(index);
    if (!child.canSpan())
        return;
    if (index == _context.startIndex && _context.startState)
        child.restoreContext(*_context.startState);
    else
        child.resetContext();
}

void PdfFlowingColumn::layout(QPaintDevice *device, const PdfConstraints &constraints)
{
    _offsets.clear();
    qreal maxHeight = constraints.maxHeight;
    if (!std::isfinite(maxHeight))
        maxHeight = PdfConstraints::kUnbounded;
    else
        _largestHeight = std::max(_largestHeight, maxHeight);

    const int start = _context.startIndex;
    if (std::isfinite(maxHeight) && maxHeight < kShortPage && start >= 0 && start < _children.size())
        layoutShortPage(device, constraints, maxHeight);
    else
        layoutGeneral(device, constraints, maxHeight);
}

void PdfFlowingColumn::layoutShortPage(QPaintDevice *device, const PdfConstraints &constraints, qreal maxHeight)
{
    const int i = _context.startIndex;
    PdfElement &child = *_children.at(i);
    prepareChild(i);
    child.layout(device, {constraints.maxWidth, PdfConstraints::kUnbounded});
    _offsets.insert(i, 0);
    qreal height = 0;
    if (i + 1 < _children.size()) {
        _context.nextIndex = i + 1;
        height = std::max<qreal>(child.size().height(), 0.5);
    } else {
        _context.nextIndex = int(_children.size());
        height = std::clamp<qreal>(child.size().height(), 0, maxHeight);
    }
    _context.nextState.reset();
    _size = QSizeF(std::clamp<qreal>(child.size().width(), 0, constraints.maxWidth), height);
}

void PdfFlowingColumn::layoutGeneral(QPaintDevice *device, const PdfConstraints &constraints, qreal maxHeight)
{
    const PdfConstraints childConstraints{constraints.maxWidth, PdfConstraints::kUnbounded};
    qreal y = 0;
    qreal width = 0;
    bool more = false;
    for (int i = _context.startIndex; i < _children.size(); ++i) {
        PdfElement &child = *_children.at(i);
        const bool isStart = i == _context.startIndex;
        std::unique_ptr<PdfSpanContext> saved;
        if (child.canSpan()) {
            prepareChild(i);
            saved = child.saveContext();
        }
        child.layout(device, childConstraints);
        const qreal bottom = y + child.size().height();
        if (bottom <= maxHeight + kTolerance) {
            _offsets.insert(i, y);
            width = std::max(width, child.size().width());
            y = bottom;
            continue;
        }
        // It does not fit: a flowing text is split when enough room is left.
        if (child.canSpan() && maxHeight - y >= kShortPage) {
            child.applyContext(*saved);
            child.layout(device, {constraints.maxWidth, maxHeight - y});
            if (child.size().height() > kTolerance) {
                _offsets.insert(i, y);
                width = std::max(width, child.size().width());
                _context.nextIndex = i;
                _context.nextState = child.saveContext();
                more = true;
                y += child.size().height();
                break;
            }
            child.applyContext(*saved);
        }
        const bool oversizedFirst = y <= kTolerance && isStart && !_context.startState;
        if (!oversizedFirst || maxHeight < _largestHeight - kTolerance) {
            _context.nextIndex = i;
            _context.nextState = isStart && _context.startState ? _context.startState->clone() : nullptr;
            more = true;
            break;
        }
        // Taller than any page: it overflows this one rather than never printing.
        _offsets.insert(i, y);
        width = std::max(width, child.size().width());
        y = bottom;
    }
    if (!more) {
        _context.nextIndex = int(_children.size());
        _context.nextState.reset();
    }
    const qreal height = more ? std::min(y, maxHeight) + 0.5 : std::clamp<qreal>(y, 0, maxHeight);
    _size = QSizeF(std::clamp<qreal>(width, 0, constraints.maxWidth), height);
}

void PdfFlowingColumn::paint(PdfPaintContext &context, const QPointF &topLeft) const
{
    for (auto it = _offsets.cbegin(); it != _offsets.cend(); ++it)
        _children.at(it.key())->paint(context, topLeft + QPointF(0, it.value()));
}

} // namespace orvanta
