#include "app/app_entry.h"

#include <QApplication>
#include <QLabel>

namespace orvanta {

int runApp(int argc, char **argv)
{
    Q_UNUSED(argc);
    Q_UNUSED(argv);
    // Placeholder window until the start-up sequence lands.
    QLabel label(QStringLiteral("Orvanta RX"));
    label.setObjectName(QStringLiteral("app_placeholder"));
    label.setAlignment(Qt::AlignCenter);
    label.resize(1280, 800);
    label.show();
    return QApplication::exec();
}

} // namespace orvanta
