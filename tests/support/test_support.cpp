#include "support/test_support.h"

#include <QCoreApplication>

namespace orvanta::test {

TempDir::TempDir()
{
    Q_ASSERT_X(_dir.isValid(), "TempDir", "cannot create a temporary folder");
}

void processEvents()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

} // namespace orvanta::test
