#include "widgets/clinical/sections/clinical_rows_view.h"

#include "widgets/common/material_glyph.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>

namespace orvanta {

namespace {
constexpr int kIndent = 14;
constexpr int kGap = 2;
constexpr int kButton = 20;
constexpr int kPadX = 6;
constexpr int kPadY = 3;
constexpr int kMarker = 10;
constexpr int kCheck = 16;

QFont itemFont(const QFont &base)
{
    QFont f = base;
    f.setPixelSize(13);
    f.setWeight(QFont::Medium);
    return f;
}

QFont headingFont(const QFont &base, bool link)
{
    QFont f = base;
    f.setPixelSize(13);
    f.setWeight(QFont::Bold);
    f.setUnderline(link);
    return f;
}

const QPixmap &cross(bool hot)
{
    static const QPixmap idle = MaterialGlyph::icon(QStringLiteral("close"), 14, QColor(0xFFBDBDBD)).pixmap(14, 14);
    static const QPixmap red = MaterialGlyph::icon(QStringLiteral("close"), 14, QColor(0xFFEF4444)).pixmap(14, 14);
    return hot ? red : idle;
}
} // namespace

ClinicalRowsView::ClinicalRowsView(QList<Row> rows, const QColor &accent, Actions actions, QWidget *parent)
    : QWidget(parent), _rows(std::move(rows)), _accent(accent), _actions(std::move(actions))
{
    setObjectName(QStringLiteral("clinicalRowsView"));
    setMouseTracking(true);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int ClinicalRowsView::layoutRows(int width) const
{
    if (width == _laidOutWidth)
        return _laidOutHeight;
    _rects.clear();
    const QFontMetrics items(itemFont(font()));
    int y = 0;
    for (const Row &r : _rows) {
        const int left = r.indent * kIndent;
        int height = 22;
        if (r.kind == Row::Kind::item) {
            const int textWidth = std::max(40, width - left - 2 * kPadX - kMarker - kButton - 6);
            const int textHeight
                = items.boundingRect(QRect(0, 0, textWidth, 100000), Qt::TextWordWrap, r.text).height();
            height = std::max(22, textHeight + 2 * kPadY);
        }
        _rects << QRect(left, y, std::max(0, width - left), height);
        y += height + kGap;
    }
    _laidOutWidth = width;
    _laidOutHeight = std::max(0, y - kGap);
    return _laidOutHeight;
}

int ClinicalRowsView::heightForWidth(int width) const { return layoutRows(width); }

QSize ClinicalRowsView::sizeHint() const
{
    const int w = width() > 0 ? width() : 320;
    return {w, layoutRows(w)};
}

QSize ClinicalRowsView::minimumSizeHint() const { return {120, layoutRows(width() > 0 ? width() : 320)}; }

void ClinicalRowsView::resizeEvent(QResizeEvent *event)
{
    layoutRows(width());
    QWidget::resizeEvent(event);
}

QRect ClinicalRowsView::rowRect(int i) const
{
    layoutRows(width());
    return i >= 0 && i < _rects.size() ? _rects[i] : QRect();
}

QRect ClinicalRowsView::removeRect(int i) const
{
    const QRect r = rowRect(i);
    if (r.isNull() || _rows[i].kind != Row::Kind::item)
        return {};
    return QRect(r.right() - kButton - 2, r.top() + (std::min(r.height(), 22) - kButton) / 2, kButton, kButton);
}

QRect ClinicalRowsView::checkRect(int i) const
{
    const QRect r = rowRect(i);
    if (r.isNull() || _rows[i].kind != Row::Kind::heading)
        return {};
    return QRect(r.left() + 2, r.top() + (r.height() - kCheck) / 2, kCheck, kCheck);
}

QRect ClinicalRowsView::textRect(int i) const
{
    const QRect r = rowRect(i);
    if (r.isNull())
        return {};
    if (_rows[i].kind == Row::Kind::heading) {
        const int x = r.left() + kCheck + 8;
        const int w = QFontMetrics(headingFont(font(), _rows[i].link)).horizontalAdvance(_rows[i].text);
        return QRect(x, r.top(), std::min(w, r.right() - x), r.height());
    }
    return QRect(r.left() + kPadX + kMarker, r.top() + kPadY, r.width() - 2 * kPadX - kMarker - kButton - 6,
                 r.height() - 2 * kPadY);
}

void ClinicalRowsView::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor text = palette().color(QPalette::WindowText);
    const QColor grey(0xFF9CA3AF);
    for (int i = 0; i < _rows.size(); ++i) {
        const QRect r = rowRect(i);
        if (!r.intersects(event->rect()))
            continue;
        const Row &row = _rows[i];
        if (row.kind == Row::Kind::heading) {
            QStyleOptionButton box;
            box.rect = checkRect(i);
            box.state = (row.checked ? QStyle::State_On : QStyle::State_Off)
                | (row.checkEnabled ? QStyle::State_Enabled : QStyle::State_None);
            style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, &p, this);
            p.setFont(headingFont(font(), row.link));
            p.setPen(row.dimmed ? grey : text);
            p.drawText(textRect(i), Qt::AlignVCenter | Qt::AlignLeft, row.text);
            continue;
        }
        const bool hot = i == _hovered;
        QColor border = _accent;
        border.setAlphaF(hot ? 0.55f : 0.35f);
        QColor fill = _accent;
        fill.setAlphaF(0.08f);
        p.setPen(QPen(border, 1));
        p.setBrush(hot ? fill : palette().color(QPalette::Base));
        p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
        p.setFont(itemFont(font()));
        p.setPen(row.dimmed ? grey : text);
        p.drawText(QRect(r.left() + kPadX, r.top() + kPadY, kMarker, 16), Qt::AlignLeft | Qt::AlignTop,
                   QStringLiteral("•"));
        p.drawText(textRect(i), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, row.text);
        const QRect x = removeRect(i);
        p.drawPixmap(x.center() - QPoint(7, 7), cross(hot));
    }
}

int ClinicalRowsView::rowAt(const QPoint &point) const
{
    for (int i = 0; i < _rows.size(); ++i)
        if (rowRect(i).contains(point))
            return i;
    return -1;
}

void ClinicalRowsView::mouseMoveEvent(QMouseEvent *event)
{
    const int at = rowAt(event->position().toPoint());
    const int hovered = at >= 0 && _rows[at].kind == Row::Kind::item ? at : -1;
    if (hovered != _hovered) {
        _hovered = hovered;
        update();
    }
    const bool clickable = at >= 0
        && (removeRect(at).contains(event->position().toPoint()) || checkRect(at).contains(event->position().toPoint())
            || (_rows[at].link && textRect(at).contains(event->position().toPoint())));
    setCursor(clickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void ClinicalRowsView::leaveEvent(QEvent *event)
{
    _hovered = -1;
    update();
    QWidget::leaveEvent(event);
}

void ClinicalRowsView::mousePressEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    const int at = rowAt(p);
    // Presses on a control are ours; elsewhere the section's background tap opens its editor.
    const bool control = at >= 0
        && (removeRect(at).contains(p) || checkRect(at).contains(p) || (_rows[at].link && textRect(at).contains(p)));
    event->setAccepted(control);
}

void ClinicalRowsView::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    const int at = rowAt(p);
    if (event->button() != Qt::LeftButton || at < 0) {
        event->ignore();
        return;
    }
    const Row row = _rows[at];
    if (removeRect(at).contains(p) && _actions.onRemove) {
        _actions.onRemove(at);
    } else if (checkRect(at).contains(p) && row.checkEnabled && _actions.onToggle) {
        _actions.onToggle(at, !row.checked);
    } else if (row.link && textRect(at).contains(p) && _actions.onLink) {
        _actions.onLink(at);
    } else {
        event->ignore();
        return;
    }
    event->accept();
}

} // namespace orvanta
