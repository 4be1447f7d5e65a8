#pragma once
// A durable trace of stored texts that fail to parse: each report is one JSON line appended
// to "parse_failures.jsonl" in the folder start-up names (beside the record stores), and the newest 200 are kept in
// memory.
//
// The log holds no patient data: instead of the raw text it records the text's length and
// the first 8 hex digits of its SHA-256 ("rawLength", "rawSha256"), which is enough to match a
// line to a damaged record without copying clinical content into a plain file.
//
// log() returns at once and never throws; appends run later on the event loop, one after
// another in call order. A missing folder or a failed append is only printed.

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVariant>

#include <exception>

namespace orvanta {

class ParseFailureLogger
{
public:
    static constexpr int kMaxRecent = 200;
    static constexpr const char *kFileName = "parse_failures.jsonl";

    static void log(const QVariant &error, const QString &field, const QString &raw, const QString &source,
                    const QString &recordId = QString());
    static void log(const std::exception &error, const QString &field, const QString &raw, const QString &source,
                    const QString &recordId = QString());

    // The newest reports, oldest first.
    static QList<QJsonObject> recent();

    // The folder of the log file, set by start-up beside the record stores. Until it is set
    // (or after it is cleared) lines wait in memory and are written once it is.
    static void setDirectory(const QString &path);
    // Test hooks: writing out pending lines now, and forgetting the in-memory reports.
    static void flushForTesting();
    static void resetForTesting();

    // The short fingerprint logged in place of a raw text.
    static QString rawFingerprint(const QString &raw);
};

} // namespace orvanta
