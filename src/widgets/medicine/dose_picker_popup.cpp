#include "widgets/medicine/dose_picker_popup.h"

#include "theme/app_tokens.h"
#include "widgets/medicine/dose_fraction_painter.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace orvanta {

namespace {

constexpr int kCellWidth = 38;
constexpr int kCellHeight = 32;
constexpr int kGap = 4;
constexpr int kMargin = 7;
constexpr int kPerRow = 12;

} // namespace

DosePickerPopup::DosePickerPopup(QWidget *window) : QFrame(window)
{
    setObjectName(QStringLiteral("dosePickerPopup"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

int DosePickerPopup::columns() const
{
    return std::clamp(int(_cells.size()), 1, kPerRow);
}

void DosePickerPopup::setCells(const QList<Cell> &cells, int selectedCode, const QString &selectedText, bool bangla)
{
    _cells = cells;
    _selectedCode = selectedCode;
    _selectedText = selectedText;
    _bangla = bangla;
    const int rows = (int(_cells.size()) + kPerRow - 1) / kPerRow;
    const int cols = columns();
    setFixedSize(cols * kCellWidth + (cols - 1) * kGap + 2 * kMargin,
                 std::max(1, rows) * (kCellHeight + kGap) - kGap + 2 * kMargin);
    update();
}

QRect DosePickerPopup::cellRect(int index) const
{
    const int row = index / kPerRow;
    const int col = index % kPerRow;
    return QRect(kMargin + col * (kCellWidth + kGap), kMargin + row * (kCellHeight + kGap), kCellWidth, kCellHeight);
}

void DosePickerPopup::placeUnder(const QWidget *anchor)
{
    QWidget *window = parentWidget();
    if (!window || !anchor)
        return;
    const QRect box(anchor->mapTo(window, QPoint(0, 0)), anchor->size());
    const int spaceBelow = window->height() - box.bottom() - 8;
    int top = box.bottom() + 4;
    if (height() > spaceBelow && box.top() - 8 > spaceBelow)
        top = box.top() - height() - 4;
    const int maxLeft = std::max(8, window->width() - 8 - width());
    move(std::clamp(box.left(), 8, maxLeft), std::max(0, top));
    raise();
    show();
}

void DosePickerPopup::paintEvent(QPaintEvent *)
{
    const AppTokens t = AppTokensX::tokens(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(t.border);
    p.setBrush(t.surface);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);

    QFont font = this->font();
    font.setBold(true);
    for (int i = 0; i < _cells.size(); ++i) {
        const Cell &c = _cells.at(i);
        const QRect r = cellRect(i);
        const bool selected = !c.expand && c.code == _selectedCode
                              && (c.code != DoseCode::kCustom || c.customText == _selectedText);
        p.setPen(Qt::NoPen);
        p.setBrush(selected ? t.primary : (c.expand ? withAlpha(t.accent, 0.18) : t.surfaceAlt));
        p.drawRoundedRect(r, 5, 5);
        const QColor ink = selected ? QColor(Qt::white) : t.ink;
        DoseFractionPainter::Face face;
        if (c.expand || c.code == 0)
            face = {c.label, QString(), QString()};
        else if (c.code == DoseCode::kCustom)
            face = {c.label.size() > 5 ? c.label.left(4) + QStringLiteral("...") : c.label, QString(), QString()};
        else
            face = DoseFractionPainter::faceOf(c.code, _bangla);
        DoseFractionPainter::paint(p, r, face, font, ink);
    }
}

void DosePickerPopup::mousePressEvent(QMouseEvent *event)
{
    for (int i = 0; i < _cells.size(); ++i) {
        if (cellRect(i).contains(event->position().toPoint())) {
            if (onPressed)
                onPressed(_cells.at(i));
            return;
        }
    }
}

} // namespace orvanta
