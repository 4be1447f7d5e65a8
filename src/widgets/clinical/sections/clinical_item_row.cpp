#include "widgets/clinical/sections/clinical_item_row.h"

#include "widgets/common/material_glyph.h"

#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvanta {

namespace {
// Rows come by the hundred (a long examination): no style sheets, shared icons.
QIcon glyph(const QString &name, QRgb colour)
{
    static QHash<QString, QIcon> cache;
    const QString key = name + QLatin1Char('#') + QString::number(colour, 16);
    auto it = cache.constFind(key);
    if (it == cache.cend())
        it = cache.insert(key, MaterialGlyph::icon(name, 14, QColor::fromRgba(colour)));
    return *it;
}

QToolButton *iconButton(QWidget *parent, const QString &name, const QString &tip)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setToolTip(tip);
    b->setFixedSize(20, 20);
    return b;
}

QLabel *line(const QString &text, int px, QFont::Weight weight, const QColor &color, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setWordWrap(true);
    l->setTextFormat(Qt::PlainText);
    QFont f = l->font();
    f.setPixelSize(px);
    f.setWeight(weight);
    l->setFont(f);
    if (color.isValid()) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, color);
        l->setPalette(p);
    }
    return l;
}
} // namespace

ClinicalItemRow::ClinicalItemRow(const QString &text, const QColor &accent, Actions actions, QWidget *parent)
    : QFrame(parent), _text(text), _accent(accent), _actions(std::move(actions))
{
    setObjectName(QStringLiteral("clinicalItemRow"));
    setCursor(_actions.onTap ? Qt::PointingHandCursor : Qt::ArrowCursor);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(6, 3, 4, 3);
    row->setSpacing(6);
    auto *marker = new QLabel(QStringLiteral("•"), this);
    marker->setObjectName(QStringLiteral("listMarker"));
    row->addWidget(marker, 0, Qt::AlignTop);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    const QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.size() == 2) {
        texts->addWidget(line(lines[0], 13, QFont::Medium, {}, this));
        if (!lines[1].trimmed().isEmpty())
            texts->addWidget(line(lines[1].trimmed(), 12, QFont::Normal, QColor(0xFF64748B), this));
    } else {
        for (const QString &l : lines)
            if (!l.trimmed().isEmpty() || lines.size() == 1)
                texts->addWidget(line(lines.size() == 1 ? l : l.trimmed(), 13, QFont::Medium, {}, this));
    }
    row->addLayout(texts, 1);

    if (_actions.onEdit) {
        _edit = iconButton(this, QStringLiteral("editButton"), tr("Edit"));
        connect(_edit, &QToolButton::clicked, this, [this] { _actions.onEdit(); });
        row->addWidget(_edit, 0, Qt::AlignTop);
    }
    _remove = iconButton(this, QStringLiteral("removeButton"), tr("Remove"));
    connect(_remove, &QToolButton::clicked, this, [this] {
        if (_actions.onRemove)
            _actions.onRemove();
    });
    row->addWidget(_remove, 0, Qt::AlignTop);
    setHovered(false);
}

void ClinicalItemRow::setHovered(bool hovered)
{
    _hovered = hovered;
    const QRgb idle = 0xFFBDBDBD;
    if (_edit)
        _edit->setIcon(glyph(QStringLiteral("edit"), hovered ? 0xFF64748B : idle));
    _remove->setIcon(glyph(QStringLiteral("close"), hovered ? 0xFFEF4444 : idle));
    update();
}

void ClinicalItemRow::setDimmed(bool dimmed)
{
    for (QLabel *label : findChildren<QLabel *>()) {
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, dimmed ? QColor(0xFF9CA3AF) : palette().color(QPalette::WindowText));
        label->setPalette(p);
    }
}

void ClinicalItemRow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor border = _accent;
    border.setAlphaF(_hovered ? 0.55f : 0.35f);
    QColor fill = _accent;
    fill.setAlphaF(0.08f);
    p.setPen(QPen(border, 1));
    p.setBrush(_hovered ? fill : palette().color(QPalette::Base));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
}

void ClinicalItemRow::enterEvent(QEnterEvent *event)
{
    setHovered(true);
    QFrame::enterEvent(event);
}

void ClinicalItemRow::leaveEvent(QEvent *event)
{
    setHovered(false);
    QFrame::leaveEvent(event);
}

void ClinicalItemRow::mousePressEvent(QMouseEvent *event)
{
    // A row without a tap action leaves the press to the section (which opens its editor),
    // unless it can be dragged: then it keeps the press to see the drag.
    event->setAccepted(bool(_actions.onTap) || property("reorderable").toBool());
}

void ClinicalItemRow::mouseReleaseEvent(QMouseEvent *event)
{
    if (!_actions.onTap) {
        event->ignore();
        return;
    }
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        _actions.onTap();
    event->accept();
}

} // namespace orvanta
