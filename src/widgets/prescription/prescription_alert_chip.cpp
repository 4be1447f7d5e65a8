#include "widgets/prescription/prescription_alert_chip.h"

#include "widgets/common/material_glyph.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QToolButton>

namespace orvanta {

PrescriptionAlertChip::PrescriptionAlertChip(const QColor &accent, const QString &glyph, const QString &actionLabel,
                                             QWidget *parent)
    : QWidget(parent), _accent(accent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 8, 8, 8);
    row->setSpacing(10);
    row->addWidget(MaterialGlyph::label(glyph, 18, Qt::white, this));
    _text = new QLabel(this);
    _text->setObjectName(QStringLiteral("alertChipText"));
    _text->setWordWrap(true);
    _text->setStyleSheet(QStringLiteral("color:white;font-weight:600;background:transparent;"));
    row->addWidget(_text, 1);
    if (!actionLabel.isEmpty()) {
        _action = new QPushButton(actionLabel, this);
        _action->setObjectName(QStringLiteral("alertChipAction"));
        _action->setCursor(Qt::PointingHandCursor);
        _action->setStyleSheet(QStringLiteral("QPushButton{color:white;background:rgba(255,255,255,46);border:1px "
                                              "solid white;border-radius:11px;padding:3px 12px;font-weight:600;}"));
        connect(_action, &QPushButton::clicked, this, &PrescriptionAlertChip::actionClicked);
        row->addWidget(_action);
    }
    _close = new QToolButton(this);
    _close->setObjectName(QStringLiteral("alertChipClose"));
    _close->setAutoRaise(true);
    _close->setIcon(MaterialGlyph::icon(QStringLiteral("close"), 16, QColor(255, 255, 255, 210)));
    _close->setStyleSheet(QStringLiteral("QToolButton{border:none;background:transparent;}"));
    connect(_close, &QToolButton::clicked, this, &PrescriptionAlertChip::closeClicked);
    row->addWidget(_close);

    _opacity = new QGraphicsOpacityEffect(this);
    _opacity->setOpacity(1.0);
    setGraphicsEffect(_opacity);
    _fade = new QPropertyAnimation(_opacity, "opacity", this);
    _fade->setDuration(400);
}

void PrescriptionAlertChip::setText(const QString &text) { _text->setText(text); }

QString PrescriptionAlertChip::text() const { return _text->text(); }

void PrescriptionAlertChip::setFading(bool fading)
{
    _fade->stop();
    if (!fading) {
        _opacity->setOpacity(1.0);
        return;
    }
    _fade->setStartValue(_opacity->opacity());
    _fade->setEndValue(0.0);
    _fade->start();
}

void PrescriptionAlertChip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor shadow = _accent;
    shadow.setAlphaF(0.25);
    QPainterPath under;
    under.addRoundedRect(QRectF(rect()).adjusted(1, 3, -1, 0), 10, 10);
    p.fillPath(under, shadow);
    QPainterPath body;
    body.addRoundedRect(QRectF(rect()).adjusted(0, 0, 0, -3), 10, 10);
    p.fillPath(body, _accent);
}

} // namespace orvanta
