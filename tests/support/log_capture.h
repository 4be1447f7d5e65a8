#pragma once
// Collects every log line written while it lives; for checks that secrets and patient data
// stay out of the log, and that failures are logged with their texts.

#include <QMutex>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace orvanta::test {

class LogCapture
{
public:
    LogCapture() { _previous = qInstallMessageHandler(&LogCapture::handler); }
    ~LogCapture() { qInstallMessageHandler(_previous); }
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    static QStringList lines()
    {
        QMutexLocker lock(&mutex());
        return store();
    }
    static QString text() { return lines().join(QLatin1Char('\n')); }
    static void clear()
    {
        QMutexLocker lock(&mutex());
        store().clear();
    }

private:
    static QMutex &mutex()
    {
        static QMutex m;
        return m;
    }
    static QStringList &store()
    {
        static QStringList s;
        return s;
    }
    static void handler(QtMsgType, const QMessageLogContext &, const QString &line)
    {
        QMutexLocker lock(&mutex());
        store().append(line);
    }
    QtMessageHandler _previous = nullptr;
};

} // namespace orvanta::test
