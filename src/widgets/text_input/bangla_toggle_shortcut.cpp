#include "widgets/text_input/bangla_toggle_shortcut.h"

#include "services/text/bangla_input_provider.h"

#include <QShortcut>
#include <QWidget>

namespace orvanta {

QShortcut *installBanglaToggleShortcut(QWidget *window)
{
    auto *shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_B), window);
    shortcut->setObjectName(QStringLiteral("banglaToggleShortcut"));
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, window, [] { BanglaInputProvider::instance().toggleMode(); });
    return shortcut;
}

} // namespace orvanta
