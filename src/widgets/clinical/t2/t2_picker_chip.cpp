#include "widgets/clinical/t2/t2_picker_chip.h"

#include "widgets/common/material_glyph.h"
#include "widgets/common/remembered_values_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace orvanta {

T2PickerChip::T2PickerChip(const QString &label, bool selected, std::function<void()> onTap, QWidget *parent)
    : T2PickerChip(label, selected, std::move(onTap), Memory{}, parent)
{}

T2PickerChip::T2PickerChip(const QString &label, bool selected, std::function<void()> onTap, const Memory &memory,
                           QWidget *parent)
    : QFrame(parent), _selected(selected), _onTap(std::move(onTap))
{
    setObjectName(QStringLiteral("t2PickerChip"));
    setMinimumHeight(26);
    setCursor(Qt::PointingHandCursor);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 3, 8, 3);
    _label = new QLabel((selected ? QStringLiteral("✓ ") : QString()) + label, this);
    _label->setWordWrap(true);
    QFont f = _label->font();
    f.setPixelSize(14);
    f.setWeight(QFont::Bold);
    _label->setFont(f);
    row->addWidget(_label);
    if (memory.store && !memory.section.isEmpty()) {
        RememberedValuesButton::Options o;
        o.section = memory.section;
        o.item = label;
        o.field = memory.field;
        o.onSelected = memory.onRememberedValue;
        o.iconColor = foreground();
        o.iconSize = 16;
        _memoryButton = new RememberedValuesButton(*memory.store, std::move(o), this);
        row->addWidget(_memoryButton);
    }
    refresh();
}

QColor T2PickerChip::background() const
{
    if (_selected)
        return QColor(0xFF059669);
    return _hovered ? QColor(0xFFDBEAFE) : QColor(Qt::white);
}

QColor T2PickerChip::foreground() const
{
    if (_selected)
        return Qt::white;
    return _hovered ? QColor(0xFF1D4ED8) : QColor(0xFF111827);
}

void T2PickerChip::refresh()
{
    QPalette p = _label->palette();
    p.setColor(QPalette::WindowText, foreground());
    _label->setPalette(p);
    if (_memoryButton) // the arrow follows the label's colour
        _memoryButton->setIcon(MaterialGlyph::icon(QStringLiteral("arrow_drop_down"), 16, foreground()));
    update();
}

void T2PickerChip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(background());
    p.drawRoundedRect(rect(), 8, 8);
}

void T2PickerChip::enterEvent(QEnterEvent *event)
{
    _hovered = true;
    refresh();
    QFrame::enterEvent(event);
}

void T2PickerChip::leaveEvent(QEvent *event)
{
    _hovered = false;
    refresh();
    QFrame::leaveEvent(event);
}

void T2PickerChip::mousePressEvent(QMouseEvent *event) { event->accept(); }

void T2PickerChip::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && _onTap)
        _onTap();
}

} // namespace orvanta
