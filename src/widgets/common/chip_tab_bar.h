#pragma once
// The tab strip of the specialty examination tabs: a wrapping row of chips bound to a tab
// controller, the selected chip in the specialty's accent colour (navy in the colourless
// workspace theme, read from the theme holder it is given). Pressing a chip asks the controller to move to that tab;
// every change of the controller redraws the chips.
//
// Object names: "chipTab" on each chip, with the property "selected".

#include <QColor>
#include <QList>
#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

class QPushButton;

namespace orvanta {

class PrescriptionThemeProvider;

// The selected tab of a set of tabs; the chip bar and the pages (e.g. a QStackedWidget
// connected to changed()) follow it.
class TabController : public QObject
{
    Q_OBJECT
public:
    TabController(int length, QObject *parent = nullptr, int initialIndex = 0);

    int index() const { return _index; }
    int length() const { return _length; }
    // Moves to `index` (clamped to the tabs); notifies when it changed.
    void animateTo(int index);

Q_SIGNALS:
    void changed();

private:
    int _length;
    int _index;
};

struct ChipTabItem
{
    QString label;
};

class ChipTabBar : public QWidget
{
    Q_OBJECT
public:
    // `theme` may be null (the chips stay in colour).
    ChipTabBar(TabController *controller, const PrescriptionThemeProvider *theme, const QList<ChipTabItem> &items,
               const QColor &accentColor, const QMargins &groupInsets = QMargins(12, 8, 12, 8),
               QWidget *parent = nullptr);

    // Follows another controller from now on (the old one no longer redraws the chips).
    void setController(TabController *controller);
    TabController *controller() const { return _controller; }
    QList<QPushButton *> chips() const { return _chips; }

private:
    void _attach(TabController *controller);
    void _onControllerChanged();
    void restyle();

    QPointer<const PrescriptionThemeProvider> _theme;
    QPointer<TabController> _controller;
    QMetaObject::Connection _connection;
    QList<QPushButton *> _chips;
    QColor _accent;
};

} // namespace orvanta
