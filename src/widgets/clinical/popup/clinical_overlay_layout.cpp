#include "widgets/clinical/popup/clinical_overlay_layout.h"

#include <algorithm>
#include <cmath>

namespace orvanta {

namespace {
// std::clamp asserts lo <= hi; the rules here always lift the upper limit first.
double clampTo(double v, double lo, double hi) { return std::min(std::max(v, lo), hi); }

double pointerOffsetFor(double target, double top, double height)
{
    return clampTo(target - top - 9, 10, std::max(10.0, height - 28));
}

bool laidOut(const std::optional<QRectF> &box) { return box && box->width() > 0 && box->height() > 0; }
} // namespace

ClinicalOverlayLayout ClinicalOverlayLayout::besideLeftColumn(
    const QRectF &anchor, std::optional<ContentAreaBounds> bounds, std::optional<double> leftColumnRightEdge,
    const QSizeF &screen, std::optional<double> contentAreaRightEdge, bool fillWidth)
{
    const double topLimit = bounds ? bounds->top : anchor.top();
    const double bottomLimit = bounds ? bounds->bottom : screen.height() - 72;
    const double columnEdge = leftColumnRightEdge.value_or(anchor.left() + anchor.width());
    const double rightEdge = contentAreaRightEdge.value_or(screen.width());
    const double width = std::max(260.0, rightEdge - (columnEdge + 8) - 16);
    const double height = clampTo((bottomLimit - 16) - topLimit, 200, 530);
    double top = topLimit;
    const double target = anchor.top() + 10;
    if (target > top + height - 28)
        top = clampTo(target - height + 28, topLimit, std::max(topLimit, bottomLimit - 16 - height));
    return {columnEdge + 8,           top,       width, height, pointerOffsetFor(target, top, height),
            OverlayPointerSide::left, fillWidth, false};
}

ClinicalOverlayLayout ClinicalOverlayLayout::overClinicalColumn(std::optional<QRectF> column,
                                                                std::optional<QRectF> footer, const QSizeF &screen,
                                                                std::optional<QRectF> anchor)
{
    const double bottomLimit = laidOut(footer) ? footer->top() - 16 : screen.height() - 72;
    const double x0 = column ? column->left() : 8;
    const double top = column ? column->top() : anchor ? anchor->top() : 88;
    const double height = std::max(200.0, bottomLimit - top);
    const double rightLimit = anchor ? anchor->left() : 400 + x0 + 8;
    const double width = clampTo(rightLimit - 16 - (x0 + 8), 260, 640);
    const double target = (anchor ? anchor->top() : top) + 10;
    return {x0 + 8, top, width, height, pointerOffsetFor(target, top, height), OverlayPointerSide::right, false, true};
}

ClinicalOverlayLayout ClinicalOverlayLayout::overMedicinesColumn(std::optional<QRectF> container,
                                                                 std::optional<QRectF> footer, const QSizeF &screen,
                                                                 const QRectF &anchor)
{
    const double bottomLimit = laidOut(footer) ? footer->top() - 16 : screen.height() - 72;
    const double rightLimit = laidOut(container) ? container->right() - 8 : screen.width() - 56 - 8;
    const double top = anchor.top() + anchor.height() - 10; // overlaps the anchor's bottom
    const double height = std::max(200.0, bottomLimit - top);
    const double width = std::max(280.0, rightLimit - anchor.left());
    const double offset = clampTo(48, 16, std::max(16.0, width - 40));
    return {anchor.left(), top, width, height, offset, OverlayPointerSide::top, true, true};
}

ClinicalOverlayLayout ClinicalOverlayLayout::clamp(const ClinicalOverlayLayout &l, std::optional<QRectF> q,
                                                   double minWidth, double minHeight)
{
    if (!q || q->width() < minWidth || q->height() < minHeight)
        return l;
    ClinicalOverlayLayout out = l;
    out.left = clampTo(l.left, q->left(), q->right() - minWidth);
    out.top = clampTo(l.top, q->top(), q->bottom() - minHeight);
    out.width = clampTo(l.width, minWidth, q->right() - out.left);
    out.height = clampTo(l.height, minHeight, q->bottom() - out.top);
    out.pointerOffset = clampTo(l.pointerOffset, 16, std::max(16.0, out.width - 40));
    return out;
}

bool ClinicalOverlayLayout::differs(const ClinicalOverlayLayout &a, const ClinicalOverlayLayout &b)
{
    const auto moved = [](double x, double y) { return std::abs(x - y) > 0.5; };
    return moved(a.left, b.left) || moved(a.top, b.top) || moved(a.width, b.width) || moved(a.height, b.height)
        || moved(a.pointerOffset, b.pointerOffset);
}

} // namespace orvanta
