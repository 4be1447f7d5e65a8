#pragma once
// Small readers shared by the JSON forms of the core records.
//
// Every reader treats a missing key and a null value alike (the caller's default) and throws
// `FormatError` when a present value has the wrong kind. `record` names the reading record in
// the error text, so a log line says which record and key were damaged.

#include <optional>

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace orvanta::json {

using TextMap = QMap<QString, QString>;

[[noreturn]] void throwWrongKind(const char *record, const char *key, const char *expected);

// Absent or null.
bool isMissing(const QJsonObject &o, const char *key);

QString text(const QJsonObject &o, const char *key, const QString &fallback, const char *record);
std::optional<QString> optText(const QJsonObject &o, const char *key, const char *record);
bool boolean(const QJsonObject &o, const char *key, bool fallback, const char *record);
double number(const QJsonObject &o, const char *key, double fallback, const char *record);

// A list of texts; missing gives an empty list.
QStringList textList(const QJsonObject &o, const char *key, const char *record);
std::optional<QStringList> optTextList(const QJsonObject &o, const char *key, const char *record);

// A map whose values are all texts; missing gives an empty map.
TextMap textMap(const QJsonObject &o, const char *key, const char *record);
std::optional<TextMap> optTextMap(const QJsonObject &o, const char *key, const char *record);

// The nested map under `key`, or nothing when missing; throws when present but not a map.
std::optional<QJsonObject> optObject(const QJsonObject &o, const char *key, const char *record);

// The list under `key` whose elements must all be maps; missing gives nothing.
std::optional<QList<QJsonObject>> optObjectList(const QJsonObject &o, const char *key,
                                                const char *record);

// The text form of any JSON value: a text as it is, a number in its shortest decimal form
// (7 -> "7", 7.5 -> "7.5"), booleans as "true"/"false", null as "null", lists and maps as
// compact JSON.
QString textForm(const QJsonValue &v);
// The same for a variant holding a JSON-like value.
QString textForm(const QVariant &v);

// Writers. An absent optional is written as null.
template<typename T> QJsonValue toJson(const std::optional<T> &v)
{
    return v ? QJsonValue(*v) : QJsonValue(QJsonValue::Null);
}
QJsonValue toJson(const std::optional<QString> &v);
// A time as ISO-8601 text with milliseconds.
QJsonValue toJson(const std::optional<QDateTime> &v);
QJsonArray toJson(const QStringList &v);
QJsonObject toJson(const TextMap &v);
QJsonValue toJson(const std::optional<QStringList> &v);
QJsonValue toJson(const std::optional<TextMap> &v);

} // namespace orvanta::json
