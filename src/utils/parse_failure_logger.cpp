#include "utils/parse_failure_logger.h"


#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTimer>

#include <deque>

namespace orvanta {

namespace {

struct State
{
    std::deque<QJsonObject> recent;
    QList<QByteArray> pending;   // lines not yet appended, in call order
    bool flushScheduled = false;
    QString directory;
};

State &state()
{
    static State s;
    return s;
}

QString logDirectory(QString *error)
{
    const QString dir = state().directory;
    if (dir.isEmpty()) {
        *error = QStringLiteral("log folder not set");
        return {};
    }
    if (!QDir().mkpath(dir)) {
        *error = QStringLiteral("cannot create %1").arg(dir);
        return {};
    }
    return dir;
}

void appendLine(const QByteArray &line)
{
    QString error;
    const QString dir = logDirectory(&error);
    if (dir.isEmpty()) {
        qDebug().noquote() << "ParseFailureLogger: no log dir: " + error;
        return;
    }
    QFile file(dir + QLatin1Char('/') + QLatin1String(ParseFailureLogger::kFileName));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        qDebug().noquote() << "ParseFailureLogger: append failed: " + file.errorString();
        return;
    }
    if (file.write(line) != line.size())
        qDebug().noquote() << "ParseFailureLogger: append failed: " + file.errorString();
}

void flushPending()
{
    State &s = state();
    s.flushScheduled = false;
    // Reports made before start-up names the folder wait for it rather than being lost.
    if (s.directory.isEmpty())
        return;
    // Taken out first so a report made while writing lands in the next flush, after these.
    const QList<QByteArray> lines = std::exchange(s.pending, {});
    for (const QByteArray &line : lines)
        appendLine(line);
}

void scheduleFlush()
{
    State &s = state();
    if (s.flushScheduled)
        return;
    if (!QCoreApplication::instance()) {
        flushPending();
        return;
    }
    s.flushScheduled = true;
    QTimer::singleShot(0, QCoreApplication::instance(), &flushPending);
}

} // namespace

QString ParseFailureLogger::rawFingerprint(const QString &raw)
{
    return QString::fromLatin1(QCryptographicHash::hash(raw.toUtf8(), QCryptographicHash::Sha256).toHex().left(8));
}

void ParseFailureLogger::log(const QVariant &error, const QString &field, const QString &raw, const QString &source,
                             const QString &recordId)
{
    try {
        const QString errorText = error.toString();
        QJsonObject entry;
        entry.insert(QStringLiteral("ts"), QDateTime::currentDateTime().toString(Qt::ISODateWithMs));
        entry.insert(QStringLiteral("source"), source);
        entry.insert(QStringLiteral("field"), field);
        if (!recordId.isEmpty())
            entry.insert(QStringLiteral("recordId"), recordId);
        entry.insert(QStringLiteral("error"), errorText);
        if (!raw.isEmpty()) {
            entry.insert(QStringLiteral("rawLength"), raw.size());
            entry.insert(QStringLiteral("rawSha256"), rawFingerprint(raw));
        }

        qDebug().noquote() << QStringLiteral("ParseFailure[%1.%2] %3").arg(source, field, errorText);

        State &s = state();
        s.recent.push_back(entry);
        while (s.recent.size() > size_t(kMaxRecent))
            s.recent.pop_front();
        s.pending.append(QJsonDocument(entry).toJson(QJsonDocument::Compact) + '\n');
        scheduleFlush();
    } catch (const std::exception &e) {
        qDebug() << "ParseFailureLogger: append failed: " << e.what();
    }
}

void ParseFailureLogger::log(const std::exception &error, const QString &field, const QString &raw,
                             const QString &source, const QString &recordId)
{
    log(QVariant(QString::fromUtf8(error.what())), field, raw, source, recordId);
}

QList<QJsonObject> ParseFailureLogger::recent()
{
    return QList<QJsonObject>(state().recent.begin(), state().recent.end());
}

void ParseFailureLogger::setDirectory(const QString &path)
{
    state().directory = path;
    if (!path.isEmpty())
        scheduleFlush();
}

void ParseFailureLogger::flushForTesting()
{
    flushPending();
}

void ParseFailureLogger::resetForTesting()
{
    State &s = state();
    s.recent.clear();
    s.pending.clear();
}

} // namespace orvanta
