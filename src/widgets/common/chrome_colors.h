#pragma once
// The colours of the window chrome: the app bar, its menus, pushed page bars and the styled
// dialogs. Under a light palette they are the fixed colours these controls were designed
// with; under a dark palette they come from the dark theme's tokens, so that no white bar or
// card is left in a dark window.
//
// The brightness is read from the palette of the context's window (the application's when
// the context is null): the window carries the theme, while a control's own style sheet may
// have changed its palette.

#include "theme/app_tokens.h"

#include <QColor>
#include <QString>

class QWidget;

namespace orvanta {

struct ChromeColors
{
    Brightness brightness = Brightness::light;
    QColor surface; // bars, menus, dialog cards
    QColor border; // a bar's bottom line, menu separators
    QColor frame; // the outline of a pop-up menu
    QColor hairline; // the faint line above a dialog's actions
    QColor ink; // titles and row text
    QColor inkSoft; // secondary text and values
    QColor icon; // row icons
    QColor hover; // a hovered row
    QColor quietFill; // the fill of a quiet (secondary) button
    QColor disabled; // a disabled icon
    QColor switchOn; // the track of a small switch that is on
    QColor switchOff; // ... and off
    QColor link; // blue text actions, the template search box
    QColor info; // the syncing and update chips: text
    QColor infoFill;
    QColor infoBorder;
    QColor warn; // the offline chip: text and icon
    QColor warnFill;
    QColor warnBorder;
    QColor danger; // "Logout", "Leave"
    QColor dangerFill; // ... hovered
    QColor dangerBorder;

    static ChromeColors forBrightness(Brightness brightness);
    static ChromeColors of(const QWidget *context);

    bool isDark() const { return brightness == Brightness::dark; }
};

// A colour as a style sheet value: "#RRGGBB", or "rgba(r,g,b,a)" when not opaque.
QString cssColor(const QColor &color);

// A design size in pixels at the scale the window is drawn at (never below 1).
int scaledPx(double px, double scale);

} // namespace orvanta
