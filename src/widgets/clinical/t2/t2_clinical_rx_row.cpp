#include "widgets/clinical/t2/t2_clinical_rx_row.h"

#include "widgets/common/material_glyph.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvanta {

T2ClinicalRxRow::T2ClinicalRxRow(const QString &name, const QString &detail, std::function<void()> onTap,
                                 std::function<void()> onRemove, bool useListMarker, QWidget *parent)
    : QFrame(parent), _onTap(std::move(onTap))
{
    setObjectName(QStringLiteral("t2ClinicalRxRow"));
    setCursor(Qt::PointingHandCursor);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 2, 4, 2);
    auto *marker = new QLabel(useListMarker ? QStringLiteral("▪") : QStringLiteral("•"), this);
    marker->setObjectName(QStringLiteral("listMarker"));
    row->addWidget(marker, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    auto *title = new QLabel(name, this);
    title->setStyleSheet(QStringLiteral("font-size:13px;font-weight:600;color:#1F2937;"));
    texts->addWidget(title);
    if (!detail.trimmed().isEmpty()) {
        _detail = new QLabel(detail.trimmed(), this);
        _detail->setStyleSheet(QStringLiteral("font-size:12px;font-style:italic;color:#475569;"));
        texts->addWidget(_detail);
    }
    row->addLayout(texts, 1);
    _remove = new QToolButton(this);
    _remove->setObjectName(QStringLiteral("removeButton"));
    _remove->setFixedSize(18, 18);
    _remove->setIcon(MaterialGlyph::icon(QStringLiteral("close"), 12, Qt::white));
    _remove->setStyleSheet(QStringLiteral("QToolButton{background:#EF4444;border-radius:9px;border:none;}"));
    connect(_remove, &QToolButton::clicked, this, [onRemove] {
        if (onRemove)
            onRemove();
    });
    row->addWidget(_remove, 0, Qt::AlignVCenter);
}

void T2ClinicalRxRow::paintEvent(QPaintEvent *)
{
    if (!_hovered)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFFDBEAFE));
    p.drawRoundedRect(rect(), 4, 4);
}

void T2ClinicalRxRow::enterEvent(QEnterEvent *event)
{
    _hovered = true;
    update();
    QFrame::enterEvent(event);
}

void T2ClinicalRxRow::leaveEvent(QEvent *event)
{
    _hovered = false;
    update();
    QFrame::leaveEvent(event);
}

void T2ClinicalRxRow::mousePressEvent(QMouseEvent *event) { event->accept(); }

void T2ClinicalRxRow::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && _onTap)
        _onTap();
}

} // namespace orvanta
