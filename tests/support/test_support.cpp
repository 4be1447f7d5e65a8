#include "support/test_support.h"

#include <QDir>

#include <QCoreApplication>
#include <QElapsedTimer>

namespace orvanta::test {

TempDir::TempDir()
{
    Q_ASSERT_X(_dir.isValid(), "TempDir", "cannot create a temporary folder");
}

void processEvents()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

bool waitUntil(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}

QString sourcePath(const QString &relative)
{
    return QDir(QStringLiteral(ORVANTA_SOURCE_DIR)).filePath(relative);
}

} // namespace orvanta::test
