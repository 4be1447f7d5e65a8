#include "theme/app_deco.h"

#include <QGraphicsDropShadowEffect>
#include <QWidget>

namespace orvanta {

namespace {
QString css(const QColor &c)
{
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alphaF(), 0, 'f', 3);
}
const QColor kSlate = QColor::fromRgba(0xFF1E293B);
} // namespace

QString BoxDecoration::styleSheet() const
{
    QString s = QStringLiteral("background: %1; border-radius: %2px;").arg(css(fill)).arg(radius);
    if (borderColor && borderWidth > 0)
        s += QStringLiteral(" border: %1px solid %2;").arg(borderWidth).arg(css(*borderColor));
    else
        s += QStringLiteral(" border: none;");
    return s;
}

void applyShadow(QWidget *w, const QList<BoxShadow> &shadows)
{
    if (shadows.isEmpty()) {
        w->setGraphicsEffect(nullptr);
        return;
    }
    auto *effect = new QGraphicsDropShadowEffect(w);
    effect->setColor(shadows.first().color);
    effect->setOffset(shadows.first().offset);
    effect->setBlurRadius(shadows.first().blur);
    w->setGraphicsEffect(effect);
}

namespace AppDeco {

QList<BoxShadow> cardShadowOf(const AppTokens &t)
{
    if (t.brightness == Brightness::dark)
        return {{QColor::fromRgba(0x33000000), {0, 4}, 14}, {QColor::fromRgba(0x1A000000), {0, 1}, 3}};
    return {{QColor::fromRgba(0x0D000000), {0, 3}, 12}, {QColor::fromRgba(0x06000000), {0, 1}, 3}};
}

QList<BoxShadow> cardShadow(const QWidget *context)
{
    return cardShadowOf(AppTokensX::tokens(context));
}

QList<BoxShadow> glow(const QColor &color)
{
    return {{withAlpha(color, 0.15), {0, 3}, 10}, {withAlpha(Qt::black, 0.04), {0, 1}, 3}};
}

BoxDecoration chip(bool hovered, bool selected)
{
    BoxDecoration d;
    d.fill = selected ? kSlate : withAlpha(kSlate, hovered ? 0.16 : 0.08);
    d.borderColor = withAlpha(kSlate, selected ? 1.0 : 0.35);
    d.borderWidth = 1;
    d.radius = 5;
    if (selected || hovered)
        d.shadows = glow(kSlate);
    return d;
}

BoxDecoration iconTile()
{
    BoxDecoration d;
    d.fill = withAlpha(kSlate, 0.12);
    d.radius = 5;
    return d;
}

} // namespace AppDeco

namespace AiDesign {

BoxDecoration cardDecoration(std::optional<QColor> borderColor)
{
    BoxDecoration d;
    d.fill = Qt::white;
    d.radius = 10;
    d.borderColor = borderColor.value_or(QColor::fromRgba(0xFFE2EAF4));
    d.borderWidth = 1;
    d.shadows = {{QColor::fromRgba(0x0E000000), {0, 3}, 12}, {QColor::fromRgba(0x06000000), {0, 1}, 3}};
    return d;
}

BoxDecoration iconBadgeDecoration(const QColor &color)
{
    BoxDecoration d;
    d.fill = withAlpha(color, 0.1);
    d.radius = 8;
    return d;
}

BoxDecoration statusBadge(const QColor &color)
{
    BoxDecoration d;
    d.fill = withAlpha(color, 0.07);
    d.borderColor = withAlpha(color, 0.45);
    d.borderWidth = 1;
    d.radius = 5;
    return d;
}

QString outlinedButtonStyle()
{
    return QStringLiteral("QPushButton { color: #1E293B; background: #FFFFFF; border: 1px solid #D1DCF0; "
                          "border-radius: 8px; font-size: 13px; font-weight: 500; padding: 8px 16px; }");
}

} // namespace AiDesign

} // namespace orvanta
