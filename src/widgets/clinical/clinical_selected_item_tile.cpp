#include "widgets/clinical/clinical_selected_item_tile.h"

#include "widgets/common/material_glyph.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvanta {

ClinicalSelectedItemTile::ClinicalSelectedItemTile(Options o, QWidget *parent) : QFrame(parent), _onTap(o.onTap)
{
    setObjectName(QStringLiteral("clinicalSelectedItemTile"));
    setCursor(Qt::PointingHandCursor);
    QColor tint = o.accent;
    tint.setAlphaF(0.08f);
    setStyleSheet(
        o.active ? QStringLiteral("#clinicalSelectedItemTile{background:%1;border:1.5px solid %2;border-radius:6px;}")
                       .arg(tint.name(QColor::HexArgb), o.accent.name())
                 : QStringLiteral("#clinicalSelectedItemTile{background:white;border:1px solid #C5CAD3;"
                                  "border-radius:6px;}"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 6, 4, 6);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(1);
    auto *title = new QLabel(o.title, this);
    title->setWordWrap(true);
    title->setStyleSheet(QStringLiteral("font-size:12.5px;font-weight:600;color:#1E293B;background:transparent;"));
    texts->addWidget(title);
    _lines << title;
    for (const QString &extra : {o.subtitle, o.meta}) {
        if (extra.isEmpty())
            continue;
        auto *l = new QLabel(extra, this);
        l->setWordWrap(true);
        l->setStyleSheet(QStringLiteral("font-size:11px;color:#64748B;background:transparent;"));
        texts->addWidget(l);
        _lines << l;
    }
    row->addLayout(texts, 1);
    _remove = new QToolButton(this);
    _remove->setObjectName(QStringLiteral("removeButton"));
    _remove->setAutoRaise(true);
    _remove->setIcon(MaterialGlyph::icon(QStringLiteral("close"), 14, QColor(0xFF64748B)));
    auto onRemove = o.onRemove;
    connect(_remove, &QToolButton::clicked, this, [onRemove] {
        if (onRemove)
            onRemove();
    });
    row->addWidget(_remove, 0, Qt::AlignTop);
}

void ClinicalSelectedItemTile::mousePressEvent(QMouseEvent *event) { event->accept(); }

void ClinicalSelectedItemTile::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && _onTap)
        _onTap();
}

} // namespace orvanta
