#pragma once
// Tolerant readers of schedule JSON: a missing key or null gives the caller's
// default, numbers stand in for texts, and only a present value of a kind the
// field cannot hold throws FormatError naming the key.

#include <optional>

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>

namespace orvanta::schedule_json {

// The value's text form: a text as it is, a number in its shortest decimal
// form (7 -> "7", 7.5 -> "7.5"); absent or null gives `fallback`.
QString text(const QJsonObject &json, const QString &key, const QString &fallback);
std::optional<QString> optText(const QJsonObject &json, const QString &key);

// True only for the JSON boolean true.
bool isTrue(const QJsonObject &json, const QString &key);
// False only for the JSON boolean false.
bool isNotFalse(const QJsonObject &json, const QString &key);

// Any number, truncated toward zero (clamped to the int range).
int truncatedInt(const QJsonObject &json, const QString &key, int fallback);
// A whole number only.
int wholeInt(const QJsonObject &json, const QString &key, int fallback);

double number(const QJsonObject &json, const QString &key, double fallback);
std::optional<double> optNumber(const QJsonObject &json, const QString &key);

// A list of numbers; absent or null gives `fallback`.
QList<double> numberList(const QJsonObject &json, const QString &key, const QList<double> &fallback);
// A list of whole numbers; absent or null gives nullopt.
std::optional<QList<int>> optIntList(const QJsonObject &json, const QString &key);
// A map of texts to texts; absent or null gives an empty map.
QMap<QString, QString> textMap(const QJsonObject &json, const QString &key);

bool isAbsentOrNull(const QJsonObject &json, const QString &key);

// Shortest decimal form of a number, shared with the row reader.
QString numberText(double value);

} // namespace orvanta::schedule_json
