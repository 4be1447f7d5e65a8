#include "widgets/clinical/sections/clinical_item_row.h"

#include "theme/app_typography.h"
#include "widgets/common/material_glyph.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvanta {

namespace {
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

QLabel *line(const QString &text, int px, int weight, const QString &color, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setWordWrap(true);
    l->setTextFormat(Qt::PlainText);
    l->setStyleSheet(QStringLiteral("font-size:%1px;font-weight:%2;color:%3;background:transparent;")
                         .arg(px)
                         .arg(weight)
                         .arg(color));
    return l;
}
} // namespace

ClinicalItemRow::ClinicalItemRow(const QString &text, const QColor &accent, Actions actions, QWidget *parent)
    : QFrame(parent), _text(text), _accent(accent), _actions(std::move(actions))
{
    setObjectName(QStringLiteral("clinicalItemRow"));
    setAttribute(Qt::WA_Hover);
    setCursor(_actions.onTap ? Qt::PointingHandCursor : Qt::ArrowCursor);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(6, 2, 4, 2);
    row->setSpacing(6);
    auto *marker = new QLabel(QStringLiteral("•"), this);
    marker->setObjectName(QStringLiteral("listMarker"));
    marker->setAlignment(Qt::AlignTop);
    row->addWidget(marker, 0, Qt::AlignTop);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    QStringList lines = text.split(QLatin1Char('\n'));
    const QString fg = QStringLiteral("palette(window-text)");
    if (lines.size() == 2) {
        texts->addWidget(line(lines[0], 13, 500, fg, this));
        if (!lines[1].trimmed().isEmpty())
            texts->addWidget(line(lines[1].trimmed(), 12, 400, QStringLiteral("#64748B"), this));
    } else {
        for (const QString &l : lines)
            if (!l.trimmed().isEmpty() || lines.size() == 1)
                texts->addWidget(line(lines.size() == 1 ? l : l.trimmed(), 13, 500, fg, this));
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
    const QColor idle(0xFFBDBDBD);
    if (_edit)
        _edit->setIcon(MaterialGlyph::icon(QStringLiteral("edit"), 14, hovered ? QColor(0xFF64748B) : idle));
    _remove->setIcon(MaterialGlyph::icon(QStringLiteral("close"), 14, hovered ? QColor(0xFFEF4444) : idle));
    QColor border = _accent;
    border.setAlphaF(hovered ? 0.55f : 0.35f);
    QColor fill = _accent;
    fill.setAlphaF(0.08f);
    setStyleSheet(QStringLiteral("#clinicalItemRow{border:1px solid %1;border-radius:6px;background:%2;}")
                      .arg(border.name(QColor::HexArgb), hovered ? fill.name(QColor::HexArgb) : QStringLiteral("palette(base)")));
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
