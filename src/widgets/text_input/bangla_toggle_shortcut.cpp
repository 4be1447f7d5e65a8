#include "widgets/text_input/bangla_toggle_shortcut.h"

#include "services/text/bangla_input_provider.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QShortcut>
#include <QTimer>
#include <QWidget>

namespace orvanta {

namespace {

constexpr int kMessageMs = 1200;

// One message at a time, over the bottom of the window the doctor types in.
void showMode(QWidget *fallback, bool bangla)
{
    QWidget *host = QApplication::activeWindow() ? QApplication::activeWindow() : fallback;
    if (!host)
        return;
    if (auto *old = host->findChild<QLabel *>(QStringLiteral("banglaModeMessage"), Qt::FindDirectChildrenOnly))
        delete old;
    auto *message = new QLabel(bangla ? QString::fromUtf8("বাংলা মোড চালু") : QStringLiteral("English mode"), host);
    message->setObjectName(QStringLiteral("banglaModeMessage"));
    message->setStyleSheet(
        QStringLiteral("QLabel { background: rgba(30,41,59,0.92); color: #FFFFFF; border-radius: 8px; "
                       "padding: 8px 16px; font-size: 14px; font-weight: 600; }"));
    message->adjustSize();
    message->move((host->width() - message->width()) / 2, host->height() - message->height() - 24);
    message->show();
    message->raise();
    QTimer::singleShot(kMessageMs, message, &QObject::deleteLater);
}

} // namespace

QShortcut *installBanglaToggleShortcut(QWidget *window, BanglaInputProvider &bangla)
{
    auto *shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_B), window);
    shortcut->setObjectName(QStringLiteral("banglaToggleShortcut"));
    // Wherever the focus is, as a keyboard handler of the whole application: dialogs and
    // popups of the workspace included.
    shortcut->setContext(Qt::ApplicationShortcut);
    shortcut->setAutoRepeat(false);
    QPointer<QWidget> fallback(window);
    QObject::connect(shortcut, &QShortcut::activated, window, [fallback, switcher = &bangla] {
        switcher->toggleMode();
        showMode(fallback, switcher->isBanglaMode());
    });
    return shortcut;
}

} // namespace orvanta
