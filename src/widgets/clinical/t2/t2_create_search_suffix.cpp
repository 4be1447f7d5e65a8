#include "widgets/clinical/t2/t2_create_search_suffix.h"

#include "widgets/common/material_glyph.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

namespace orvanta {

namespace {
const QColor kBlue(0xFF3B82F6);
const QColor kGrey(0xFF9CA3AF);

// An 18 px blue disc with a white plus.
QIcon plusDisc()
{
    const qreal dpr = 2.0;
    QPixmap pm(QSize(18, 18) * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    p.drawEllipse(QRectF(0, 0, 18, 18));
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(9, 5), QPointF(9, 13));
    p.drawLine(QPointF(5, 9), QPointF(13, 9));
    return QIcon(pm);
}
} // namespace

T2CreateSearchSuffix::T2CreateSearchSuffix(std::function<void()> onCreate, std::function<void()> onClear,
                                           QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("t2CreateSearchSuffix"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);

    _create = new QToolButton(this);
    _create->setObjectName(QStringLiteral("createButton"));
    _create->setText(tr("Create"));
    _create->setIcon(plusDisc());
    _create->setIconSize(QSize(18, 18));
    _create->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    _create->setCursor(Qt::PointingHandCursor);
    _create->setStyleSheet(QStringLiteral("QToolButton{color:#3B82F6;font-size:11px;font-weight:700;border:none;"
                                          "border-radius:10px;padding:1px 4px;background:transparent;}"
                                          "QToolButton:hover{background:rgba(59,130,246,0.12);}"));
    connect(_create, &QToolButton::clicked, this, [onCreate = std::move(onCreate)] {
        if (onCreate)
            onCreate();
    });

    _clear = new QToolButton(this);
    _clear->setObjectName(QStringLiteral("clearButton"));
    _clear->setIcon(MaterialGlyph::icon(QStringLiteral("close"), 14, kGrey));
    _clear->setIconSize(QSize(14, 14));
    _clear->setCursor(Qt::PointingHandCursor);
    _clear->setStyleSheet(QStringLiteral("QToolButton{border:none;background:transparent;padding:2px;}"));
    connect(_clear, &QToolButton::clicked, this, [onClear = std::move(onClear)] {
        if (onClear)
            onClear();
    });
    row->addWidget(_create);
    row->addWidget(_clear);
}

} // namespace orvanta
