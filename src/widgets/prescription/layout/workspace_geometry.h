#pragma once
// The sizes and placements of the workspace layouts as plain numbers, apart from any widget:
// the classic card's columns and docked panels, the template-2 column split and popup
// placement, the medicine overlay of templates 2 and 3, the indoor form's column shares and
// the signature strip. Every size answered is finite and never negative, whatever the window:
// a column that would be narrower than its minimum keeps its minimum and scrolls sideways.

#include <QRectF>

#include <optional>

namespace orvanta::workspace_geometry {

// ---- classic card --------------------------------------------------------------------------
inline constexpr double kMinColumn = 280;
inline constexpr double kRightColumnMin = 560;

struct ClassicWidths
{
    double leftColumn = 0;
    // Room left for docked panels after the left column and the right column's minimum; may
    // be negative, it only decides the panels' widths.
    double room = 0;
    double dockedPanel = 0; // docked medicine or advice panel
    double inlinePopup = 0; // docked clinical editor
};

// `width` is the card body's width; a NaN or negative width counts as 0.
ClassicWidths classicWidths(double width, bool anyInnerPopup, bool middlePanelPresent, bool popupExpanded);

// The width the right column is laid out at (never below its minimum) and whether it then
// needs to scroll sideways, given the width it actually has.
struct RightColumn
{
    double layoutWidth = 0;
    bool scrolls = false;
};
RightColumn rightColumn(double available);

// Height of the docked panels: the body height less the footer, within 0..height.
double panelHeight(double height, double footerHeight);

// ---- templates 2 and 3 -----------------------------------------------------------------------
inline constexpr int kTemplate2DefaultPercent = 40;
inline constexpr int kTemplate3DefaultPercent = 45;

struct ColumnSplit
{
    int left = 0;
    int right = 0;
};
// The clinical column's share, clamped to 20..70; the right column takes the rest of 100.
ColumnSplit columnSplit(int clinicalPercent);

// Space below the last block: above the measured footer, or 80 before it was measured.
double template2BottomClearance(double footerHeight);

// A popup placed beside its section, relative to the card.
struct PopupLayout
{
    double left = 0, top = 0, width = 0, height = 0;
    double pointerOffset = 0;
};

// The compact editor beside a template-2 section. All boxes in one (global) coordinate
// system; none without a laid-out card or anchor.
struct CompactPlacementInput
{
    std::optional<QRectF> card;
    std::optional<QRectF> anchor; // the section's header
    std::optional<QRectF> clinicalColumn;
    std::optional<QRectF> footer;
    bool fullHeight = false; // the examination takes every pixel it can
};
std::optional<PopupLayout> compactPlacement(const CompactPlacementInput &in);

// The medicine search overlay of templates 2 and 3 and the rectangle it may move in.
struct MedicineOverlayInput
{
    std::optional<QRectF> medicinesBlock; // A
    std::optional<QRectF> workspaceBody;  // W
    std::optional<QRectF> footer;         // F
    std::optional<QRectF> leftColumn;     // L
    std::optional<QRectF> card;           // C
    QSizeF screen;                        // S
    bool template3 = false;
};
struct OverlayLayout
{
    double left = 0, top = 0, width = 0, height = 0;
    double pointerOffset = 0;
};
// None when the medicines block is not laid out: the caller places the overlay over the
// clinical column instead.
std::optional<OverlayLayout> medicineOverlay(const MedicineOverlayInput &in);
QRectF medicineClampBounds(const MedicineOverlayInput &in);

// ---- indoor form -----------------------------------------------------------------------------
// Shares of 100 of the two columns for a centre line at `position` (0..1); the product is
// truncated, not rounded (0.29 gives 28 and 72).
ColumnSplit indoorShares(double position);

// ---- signature -------------------------------------------------------------------------------
// Dashes of the signature strip at `width`: floor((width + 3) / 8), within 1..40.
int signatureDashCount(double width);

} // namespace orvanta::workspace_geometry
