#pragma once
// The light and the dark application theme: a palette, a style sheet that carries the
// component settings (app bar, cards, inputs, chips, buttons, ...), the UI font and the token
// set. The application object applies the theme of the mode in force to the QApplication;
// a test or a preview may apply one to a single widget tree.
//
// Object names the style sheet knows: "appBar" (a QWidget used as the page header),
// "appBarTitle", and the class-like property "card" (true on a QFrame drawn as a card),
// "chip" (true on a QLabel/QPushButton drawn as a chip).

#include "theme/app_tokens.h"

#include <QFont>
#include <QPalette>
#include <QString>

class QApplication;
class QWidget;

namespace orvanta {

struct AppTheme
{
    Brightness brightness = Brightness::light;
    AppTokens tokens = AppTokens::light();
    QPalette palette;
    QString styleSheet;
    QFont font;
    bool clickCursors = false;
};

AppTheme buildAppTheme(Brightness brightness);

class ClickCursorTheme
{
public:
    // The same theme; applying it also gives buttons, tabs, check boxes, switches, radios,
    // menus and list rows the pointing-hand cursor.
    static AppTheme withClickCursors(AppTheme theme);
};

// Applies the theme to the whole application (palette, font, style sheet, click cursors).
void applyAppTheme(QApplication &app, const AppTheme &theme);
// Applies the theme to one widget tree only (previews, tests).
void applyAppTheme(QWidget *root, const AppTheme &theme);

} // namespace orvanta
