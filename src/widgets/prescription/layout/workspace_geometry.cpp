#include "widgets/prescription/layout/workspace_geometry.h"

#include <algorithm>
#include <cmath>

namespace orvanta::workspace_geometry {

namespace {

// NaN and negative lengths are no length at all.
double length(double v) { return std::isfinite(v) && v > 0 ? v : 0.0; }

double panelWidth(double preferred, double room)
{
    if (room <= 0)
        return kMinColumn;
    return std::max(std::min(preferred, room), kMinColumn);
}

} // namespace

ClassicWidths classicWidths(double width, bool anyInnerPopup, bool middlePanelPresent, bool popupExpanded)
{
    const double w = length(width);
    ClassicWidths out;
    out.leftColumn = std::max((anyInnerPopup && middlePanelPresent ? 0.18 : 0.25) * w, kMinColumn);
    out.room = w - out.leftColumn - kRightColumnMin - 24;
    out.dockedPanel = panelWidth(0.25 * w, out.room);
    out.inlinePopup = panelWidth((popupExpanded ? 0.45 : 0.25) * w, out.room);
    return out;
}

RightColumn rightColumn(double available)
{
    const double a = length(available);
    return {std::max(a, kRightColumnMin), a < kRightColumnMin};
}

double panelHeight(double height, double footerHeight)
{
    const double h = length(height);
    return std::clamp(h - length(footerHeight), 0.0, h);
}

ColumnSplit columnSplit(int clinicalPercent)
{
    const int left = std::clamp(clinicalPercent, 20, 70);
    return {left, 100 - left};
}

double template2BottomClearance(double footerHeight)
{
    return length(footerHeight) > 0 ? footerHeight + 16 : 80;
}

std::optional<PopupLayout> compactPlacement(const CompactPlacementInput &in)
{
    if (!in.card || !in.anchor)
        return std::nullopt;
    const QRectF card = *in.card;
    const QRectF anchor = *in.anchor;
    const double leftLimit = card.left() + 8;
    const double rightLimit = card.left() + card.width() - 8;
    const double topLimit = card.top() + 8;
    const double bottomLimit = in.footer ? in.footer->top() - 8 : card.bottom() - 8;

    const double width = std::clamp(std::clamp(0.62 * card.width(), 660.0, 940.0), 240.0,
                                    std::max(240.0, rightLimit - leftLimit));
    const double available = std::max(240.0, bottomLimit - topLimit);
    const double height = std::clamp(in.fullHeight ? available : 530.0, 240.0, available);

    double left = anchor.left();
    if (in.clinicalColumn && anchor.left() < in.clinicalColumn->right() - 1)
        left = in.clinicalColumn->right() + 8;
    if (left + width > rightLimit)
        left = rightLimit - width;
    left = std::max(left, leftLimit);

    double top = anchor.top();
    if (top + height > bottomLimit)
        top = bottomLimit - height;
    top = std::max(top, topLimit);

    PopupLayout out;
    out.left = left - card.left();
    out.top = top - card.top();
    out.width = width;
    out.height = height;
    out.pointerOffset = std::clamp(anchor.top() - top + 1, 10.0, std::max(10.0, height - 28));
    return out;
}

std::optional<OverlayLayout> medicineOverlay(const MedicineOverlayInput &in)
{
    if (!in.medicinesBlock)
        return std::nullopt;
    const QRectF a = *in.medicinesBlock;
    const double bottom = in.footer ? in.footer->top() - 16 : in.screen.height() - 72;
    const std::optional<QRectF> r = in.workspaceBody ? in.workspaceBody : in.card;

    double x = 0;
    if (in.template3 && r)
        x = r->left() + 8;
    else if (in.leftColumn)
        x = in.leftColumn->right() + 8;
    else if (!in.workspaceBody)
        x = a.left();
    else
        x = in.workspaceBody->left() + 8;
    const double right = r ? r->right() - 8 : in.screen.width() - 56;
    const double top = r ? r->top() + 8 : a.bottom() - 14;

    OverlayLayout out;
    out.left = x;
    out.top = top;
    out.height = std::max(bottom - top, 280.0);
    out.width = std::max(right - x, 280.0);
    out.pointerOffset = std::clamp(a.left() - x + 40, 16.0, std::max(16.0, out.width - 40));
    return out;
}

QRectF medicineClampBounds(const MedicineOverlayInput &in)
{
    const std::optional<QRectF> r = in.workspaceBody ? in.workspaceBody : in.card;
    double left = !in.template3 && in.leftColumn ? in.leftColumn->right() + 8 : 8;
    double top = 8;
    double right = in.screen.width() - 8;
    if (r) {
        top = r->top() + 8;
        right = r->right() - 8;
        if (in.template3)
            left = r->left() + 8;
    }
    const double bottom = in.footer ? in.footer->top() - 16 : in.screen.height() - 72;
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

ColumnSplit indoorShares(double position)
{
    const double p = std::isfinite(position) ? std::clamp(position, 0.0, 1.0) : 0.5;
    const int left = static_cast<int>(p * 100);
    return {left, 100 - left};
}

int signatureDashCount(double width)
{
    return std::clamp(static_cast<int>(std::floor((length(width) + 3) / 8)), 1, 40);
}

} // namespace orvanta::workspace_geometry
