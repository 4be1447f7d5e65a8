#include "widgets/common/material_glyph.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>

namespace orvanta::MaterialGlyph {

QFont font(double size)
{
    QFont f(QStringLiteral("Material Icons"));
    f.setPixelSize(qMax(1, qRound(size)));
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

void set(QLabel *label, const QString &name, double size, const QColor &color)
{
    label->setFont(font(size));
    label->setText(name);
    label->setAlignment(Qt::AlignCenter);
    label->setFixedSize(qRound(size), qRound(size));
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(color.name(QColor::HexArgb)));
}

QLabel *label(const QString &name, double size, const QColor &color, QWidget *parent)
{
    auto *l = new QLabel(parent);
    set(l, name, size, color);
    return l;
}

QIcon icon(const QString &name, double size, const QColor &color)
{
    const int px = qMax(1, qRound(size));
    QPixmap pm(px * 2, px * 2);
    pm.setDevicePixelRatio(2);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(font(size));
    p.setPen(color);
    p.drawText(QRect(0, 0, px, px), Qt::AlignCenter, name);
    p.end();
    return QIcon(pm);
}

} // namespace orvanta::MaterialGlyph
