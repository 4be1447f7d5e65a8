#include "theme/app_theme.h"

#include "theme/app_fonts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QListView>
#include <QMenu>
#include <QRadioButton>
#include <QTabBar>
#include <QWidget>

namespace orvanta {

namespace {

QString css(const QColor &c)
{
    if (c.alpha() == 255)
        return c.name(QColor::HexRgb);
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alphaF(), 0, 'f', 3);
}

QString styleSheetFor(const AppTokens &t)
{
    const QString tooltipBg = t.brightness == Brightness::dark ? QStringLiteral("#3A3934") : QStringLiteral("#2D2D2D");
    QString s = QStringLiteral(R"(
QWidget { color: %ink; }
QMainWindow, QDialog { background: %background; }
QWidget#appBar { background: %surface; color: %ink; }
QLabel#appBarTitle { color: %ink; font-size: 18px; font-weight: 700; }
QWidget#appBar QToolButton { color: %inkSoft; }
QFrame[card="true"] { background: %surface; border: 1px solid %border; border-radius: 10px; }
QFrame[frameShape="4"], QFrame[frameShape="5"] { color: %border; background: %border; max-height: 1px; border: none; }
QLineEdit, QPlainTextEdit, QTextEdit, QSpinBox, QDoubleSpinBox, QComboBox {
    background: %surface; border: 1px solid %border; border-radius: 8px; padding: 8px 12px; color: %ink;
}
QLineEdit:focus, QPlainTextEdit:focus, QTextEdit:focus, QSpinBox:focus, QDoubleSpinBox:focus, QComboBox:focus {
    border: 1.5px solid %primary;
}
*[chip="true"] { background: %background; border: 1px solid %border; border-radius: 5px; color: %ink; padding: 4px 10px; }
QPushButton { background: %primary; color: #FFFFFF; border: none; border-radius: 8px; padding: 8px 16px;
    font-size: 13px; font-weight: 600; }
QPushButton:disabled { background: %border; color: %inkMuted; }
QPushButton[flat="true"] { background: transparent; color: %primary; }
QPushButton[outlined="true"] { background: transparent; color: %primary; border: 1px solid %border; }
QPushButton[danger="true"] { background: transparent; color: %danger; }
QProgressBar { border: none; background: %surfaceAlt; border-radius: 3px; max-height: 6px; }
QProgressBar::chunk { background: %primary; border-radius: 3px; }
QCheckBox::indicator { width: 14px; height: 14px; border: 1px solid %inkMuted; border-radius: 3px; background: %surface; }
QRadioButton::indicator { width: 14px; height: 14px; border: 1px solid %inkMuted; border-radius: 8px; background: %surface; }
QCheckBox::indicator:checked, QRadioButton::indicator:checked { background: %primary; border: 1px solid %primary; }
QTabBar::tab:selected { color: %primary; }
QToolTip { background: %tooltip; color: #FFFFFF; border: none; border-radius: 6px; font-size: 11.5px; padding: 4px; }
QMenu { background: %surface; border: 1px solid %border; border-radius: 6px; padding: 4px 0; }
QMenu::item { background: transparent; color: %ink; padding: 6px 24px 6px 12px; }
QMenu::item:selected { background: %surfaceAlt; }
QMenu::item:disabled { color: %inkMuted; }
QMenu::separator { height: 1px; background: %border; margin: 4px 8px; }
QComboBox QAbstractItemView { background: %surface; color: %ink; border: 1px solid %border;
    selection-background-color: %surfaceAlt; selection-color: %ink; }
QMessageBox QLabel { color: %ink; background: transparent; }
QScrollBar:vertical { background: transparent; width: 10px; margin: 0; }
QScrollBar:horizontal { background: transparent; height: 10px; margin: 0; }
QScrollBar::handle { background: %border; border-radius: 4px; margin: 1px; }
QScrollBar::handle:vertical { min-height: 28px; }
QScrollBar::handle:horizontal { min-width: 28px; }
QScrollBar::handle:hover { background: %inkMuted; }
QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }
QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }
)");
    s.replace(QStringLiteral("%background"), css(t.background))
        .replace(QStringLiteral("%surfaceAlt"), css(t.surfaceAlt))
        .replace(QStringLiteral("%surface"), css(t.surface))
        .replace(QStringLiteral("%primary"), css(t.primary))
        .replace(QStringLiteral("%danger"), css(t.danger))
        .replace(QStringLiteral("%inkSoft"), css(t.inkSoft))
        .replace(QStringLiteral("%inkMuted"), css(t.inkMuted))
        .replace(QStringLiteral("%ink"), css(t.ink))
        .replace(QStringLiteral("%border"), css(t.border))
        .replace(QStringLiteral("%tooltip"), tooltipBg);
    return s;
}

QPalette paletteFor(const AppTokens &t)
{
    QPalette p;
    p.setColor(QPalette::Window, t.background);
    p.setColor(QPalette::WindowText, t.ink);
    p.setColor(QPalette::Base, t.surface);
    p.setColor(QPalette::AlternateBase, t.surfaceAlt);
    p.setColor(QPalette::Text, t.ink);
    p.setColor(QPalette::PlaceholderText, t.inkMuted);
    p.setColor(QPalette::Button, t.surface);
    p.setColor(QPalette::ButtonText, t.ink);
    p.setColor(QPalette::Highlight, t.primary);
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Link, t.primary);
    p.setColor(QPalette::ToolTipBase, QColor::fromRgba(t.brightness == Brightness::dark ? 0xFF3A3934 : 0xFF2D2D2D));
    p.setColor(QPalette::ToolTipText, Qt::white);
    p.setColor(QPalette::Mid, t.border);
    p.setColor(QPalette::Disabled, QPalette::Text, t.inkMuted);
    p.setColor(QPalette::Disabled, QPalette::WindowText, t.inkMuted);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, t.inkMuted);
    return p;
}

bool wantsClickCursor(const QWidget *w)
{
    return qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QTabBar *>(w) ||
           qobject_cast<const QMenu *>(w) || qobject_cast<const QListView *>(w);
}

// Gives interactive controls the pointing hand as they are polished.
class ClickCursorFilter : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Polish && o->isWidgetType()) {
            auto *w = static_cast<QWidget *>(o);
            if (wantsClickCursor(w) && !w->testAttribute(Qt::WA_SetCursor))
                w->setCursor(Qt::PointingHandCursor);
        }
        return false;
    }
};

} // namespace

AppTheme buildAppTheme(Brightness brightness)
{
    AppFonts::registerFamilies();
    AppTheme theme;
    theme.brightness = brightness;
    theme.tokens = brightness == Brightness::dark ? AppTokens::dark() : AppTokens::light();
    theme.palette = paletteFor(theme.tokens);
    theme.styleSheet = styleSheetFor(theme.tokens);
    theme.font.setFamilies(AppFonts::uiFamilies());
    theme.font.setPointSizeF(10);
    return theme;
}

AppTheme ClickCursorTheme::withClickCursors(AppTheme theme)
{
    theme.clickCursors = true;
    return theme;
}

void applyAppTheme(QApplication &app, const AppTheme &theme)
{
    QApplication::setPalette(theme.palette);
    QApplication::setFont(theme.font);
    app.setStyleSheet(theme.styleSheet);
    static ClickCursorFilter *filter = nullptr;
    if (theme.clickCursors && !filter) {
        filter = new ClickCursorFilter(&app);
        app.installEventFilter(filter);
    }
}

void applyAppTheme(QWidget *root, const AppTheme &theme)
{
    root->setPalette(theme.palette);
    root->setFont(theme.font);
    root->setStyleSheet(theme.styleSheet);
    if (theme.clickCursors) {
        const auto children = root->findChildren<QWidget *>();
        for (QWidget *w : children)
            if (wantsClickCursor(w))
                w->setCursor(Qt::PointingHandCursor);
    }
}

} // namespace orvanta
