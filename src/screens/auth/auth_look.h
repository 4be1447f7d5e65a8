#pragma once
// The colours of the sign-in screens and dialogs in the light and the dark theme. The brand
// colour (splash, left panel, main buttons) is the same in both; everything the doctor reads
// on follows the theme in force where the screen opens.

#include <QColor>

class QWidget;

namespace orvanta::authui {

struct AuthLook
{
    bool isDark = false;
    QColor page; // the form's half of the login screen
    QColor card; // cards and dialogs
    QColor field; // text fields
    QColor fieldBorder;
    QColor ink; // headings and values
    QColor inkSoft; // field labels, body text
    QColor muted; // secondary text
    QColor faint; // hints under boxes
    QColor subtle; // boxes inside a card or dialog
    QColor subtleBorder;
    QColor hover;
    QColor brandTint; // hover of an outlined brand button
    QColor errorBg;
    QColor errorBorder;
    QColor errorInk;
    QColor warnBg;
    QColor warnBorder;
    QColor warnInk;
    QColor selectedBg;
    QColor selectedBorder;

    static const AuthLook &light();
    static const AuthLook &dark();
    // The look of the theme in force at `context` (its palette; the application's when null).
    static const AuthLook &at(const QWidget *context);
};

} // namespace orvanta::authui
