#pragma once
// Where a floating clinical popup sits: a rectangle in the coordinates of the window that
// hosts it, and the side and offset of its pointer bubble.
//
// The three placements and the clamp are pure functions of boxes measured by the caller, so
// they are tested as plain arithmetic. Lengths are device-independent pixels.

#include <QRectF>
#include <QSizeF>

#include <optional>

namespace orvanta {

enum class OverlayPointerSide {
    left,
    right,
    top,
    none
};

// The workspace content's vertical limits: bottom and top edges.
struct ContentAreaBounds
{
    double bottom = 0;
    double top = 0;
};

struct ClinicalOverlayLayout
{
    double left = 0;
    double top = 0;
    double width = 0; // the popup's maximum size; its exact size when the fill flag is on
    double height = 0;
    double pointerOffset = 0;
    OverlayPointerSide pointerSide = OverlayPointerSide::left;
    bool fillWidth = false;
    bool fillHeight = false;

    QRectF rect() const { return {left, top, width, height}; }

    // Beside the left (clinical) column, pointing left at a section header. Without bounds
    // the card spans from the anchor's top to 72 above the window's bottom; its height stays
    // within 200..530 and it slides down only as far as the pointer must reach the anchor.
    static ClinicalOverlayLayout besideLeftColumn(const QRectF &anchor, std::optional<ContentAreaBounds> bounds,
                                                  std::optional<double> leftColumnRightEdge, const QSizeF &screen,
                                                  std::optional<double> contentAreaRightEdge = std::nullopt,
                                                  bool fillWidth = false);
    // Over the clinical column, pointing right at an anchor in the medicines column.
    static ClinicalOverlayLayout overClinicalColumn(std::optional<QRectF> column, std::optional<QRectF> footer,
                                                    const QSizeF &screen, std::optional<QRectF> anchor);
    // Below an anchor in the medicines column, pointing up.
    static ClinicalOverlayLayout overMedicinesColumn(std::optional<QRectF> container, std::optional<QRectF> footer,
                                                     const QSizeF &screen, const QRectF &anchor);

    // Kept inside `bounds` with at least minWidth x minHeight; without bounds unchanged.
    // A rectangle smaller than the minimum keeps the layout unclamped.
    static ClinicalOverlayLayout clamp(const ClinicalOverlayLayout &layout, std::optional<QRectF> bounds,
                                       double minWidth = 360, double minHeight = 240);

    // Moved by more than half a pixel in position, size or pointer offset; side and fill
    // flags are not compared.
    static bool differs(const ClinicalOverlayLayout &a, const ClinicalOverlayLayout &b);
};

} // namespace orvanta
