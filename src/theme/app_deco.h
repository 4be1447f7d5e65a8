#pragma once
// Shadows and box decorations shared by cards, chips and the AI panels. Widgets turn a
// BoxDecoration into a style sheet (styleSheet()) and the first shadow into a drop-shadow
// effect (applyShadow()).

#include "theme/app_tokens.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QString>

class QWidget;

namespace orvanta {

struct BoxShadow
{
    QColor color;
    QPointF offset;
    double blur = 0;
    bool operator==(const BoxShadow &) const = default;
};

struct BoxDecoration
{
    QColor fill;
    std::optional<QColor> borderColor;
    double borderWidth = 0;
    double radius = 0;
    QList<BoxShadow> shadows;

    QString styleSheet() const;
    bool operator==(const BoxDecoration &) const = default;
};

// Puts the decoration's first shadow on `w` (Qt draws one shadow per widget).
void applyShadow(QWidget *w, const QList<BoxShadow> &shadows);

struct AppRadius
{
    static constexpr double radiusXs = 4;
    static constexpr double radiusSm = 8;
    static constexpr double radiusMd = 12;
};

namespace AppDeco {
QList<BoxShadow> cardShadowOf(const AppTokens &tokens);
QList<BoxShadow> cardShadow(const QWidget *context);
QList<BoxShadow> glow(const QColor &color);
BoxDecoration chip(bool hovered = false, bool selected = false);
BoxDecoration iconTile();
} // namespace AppDeco

namespace AiDesign {
BoxDecoration cardDecoration(std::optional<QColor> borderColor = std::nullopt);
BoxDecoration iconBadgeDecoration(const QColor &color);
BoxDecoration statusBadge(const QColor &color);
// Style sheet of the AI panels' outlined button.
QString outlinedButtonStyle();
} // namespace AiDesign

} // namespace orvanta
