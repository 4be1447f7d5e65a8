#include "widgets/clinical/popup/clinical_overlay_zoom_control.h"

#include "services/clinical/clinical_overlay_zoom_store.h"
#include "widgets/common/material_glyph.h"

#include <QHBoxLayout>
#include <QToolButton>

#include <cmath>

namespace orvanta {

namespace {
QToolButton *button(QWidget *parent, const QString &name)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setFixedHeight(22);
    return b;
}
} // namespace

ClinicalOverlayZoomControl::ClinicalOverlayZoomControl(const QString &keyPrefix, double zoom, QWidget *parent)
    : QWidget(parent), _zoom(ClinicalOverlayZoomStore::normalise(zoom))
{
    setObjectName(keyPrefix + QStringLiteral("control"));
    setAttribute(Qt::WA_StyledBackground);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(1, 1, 1, 1);
    row->setSpacing(0);
    _out = button(this, keyPrefix + QStringLiteral("out"));
    _percent = button(this, keyPrefix + QStringLiteral("percent"));
    _in = button(this, keyPrefix + QStringLiteral("in"));
    row->addWidget(_out);
    row->addWidget(_percent);
    row->addWidget(_in);
    connect(_out, &QToolButton::clicked, this, [this] { request(_zoom - ClinicalOverlayZoomStore::kStep); });
    connect(_percent, &QToolButton::clicked, this, [this] { request(1.0); });
    connect(_in, &QToolButton::clicked, this, [this] { request(_zoom + ClinicalOverlayZoomStore::kStep); });
    refresh();
}

void ClinicalOverlayZoomControl::setZoom(double zoom)
{
    _zoom = ClinicalOverlayZoomStore::normalise(zoom);
    refresh();
}

void ClinicalOverlayZoomControl::request(double zoom)
{
    Q_EMIT zoomRequested(ClinicalOverlayZoomStore::normalise(zoom));
}

void ClinicalOverlayZoomControl::refresh()
{
    const bool atDefault = std::abs(_zoom - 1.0) < 0.001;
    const bool canOut = _zoom > 0.751, canIn = _zoom < 1.249;
    const QColor on(0xFF334155), off(0xFF94A3B8);
    _out->setEnabled(canOut);
    _out->setIcon(MaterialGlyph::icon(QStringLiteral("remove"), 12, canOut ? on : off));
    _out->setToolTip(canOut ? tr("Zoom Out") : tr("Minimum zoom reached"));
    _in->setEnabled(canIn);
    _in->setIcon(MaterialGlyph::icon(QStringLiteral("add"), 12, canIn ? on : off));
    _in->setToolTip(canIn ? tr("Zoom In") : tr("Maximum zoom reached"));
    _percent->setText(QString::number(std::lround(_zoom * 100)) + QLatin1Char('%'));
    _percent->setEnabled(!atDefault);
    _percent->setToolTip(atDefault ? tr("100% (default)") : tr("Reset to 100%"));
    _percent->setStyleSheet(QStringLiteral("QToolButton{font-size:12px;font-weight:600;color:%1;}")
                                .arg(atDefault ? QStringLiteral("#64748B") : QStringLiteral("#0369A1")));
    // Zoomed pickers show it at a glance.
    setStyleSheet(QStringLiteral("ClinicalOverlayZoomControl{border:1px solid #B0BEC5;border-radius:4px;"
                                 "background:%1;}")
                      .arg(atDefault ? QStringLiteral("white") : QStringLiteral("#E0F2FE")));
}

} // namespace orvanta
