#include "app/app_entry.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvanta RX"));
    QApplication::setOrganizationName(QStringLiteral("Orvanta"));
    return orvanta::runApp(argc, argv);
}
