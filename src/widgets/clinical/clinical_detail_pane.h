#pragma once
// The right-hand pane of a picker where the item being edited is detailed, and the small
// pieces it is built from: its header, cards with an accent strip, field labels, the amber
// "Remove" button and the divider between a picker's list and the pane. All take the section's
// accent; inside the template-2 chrome the pane and its header are plain.

#include <QColor>
#include <QString>

#include <functional>

class QFrame;
class QLabel;
class QPushButton;
class QWidget;

namespace orvanta {

class ClinicalDetailPane
{
public:
    // The pane around `child`: accent at 5 % (white in template 2), a left border.
    static QFrame *pane(QWidget *child, const QColor &accent, bool template2 = false);
    // "YOUR SELECTION" in the accent, then `trailing`.
    static QFrame *header(const QString &title, const QColor &accent, QWidget *trailing = nullptr,
                          bool template2 = false);
    // A white card with an accent strip along its top when an accent is given.
    static QFrame *card(QWidget *child, const QColor &accent = QColor());
    static QLabel *fieldLabel(const QString &label);
    static QPushButton *removeButton(std::function<void()> onPressed);
    // The divider between the list and the pane.
    static QFrame *split();
};

} // namespace orvanta
