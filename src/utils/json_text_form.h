#pragma once
// Lenient readings of backend JSON values through their text form. Every reader gives none
// (or the empty text) for a missing or null value and for one that does not read as asked;
// none of them throws. The strict readers of stored records are in models/json_reading.h.

#include <QDateTime>
#include <QJsonValue>
#include <QString>
#include <QVariant>

#include <optional>

namespace orvanta::lenient {

// The value as text: a text as it is, a whole number without fraction (42, not 42.0), another
// number in its shortest form, a bool as "true"/"false", a list or map as compact JSON.
std::optional<QString> textForm(const QJsonValue &value);
// The text form, or the empty text for a missing or null value.
QString textOrEmpty(const QJsonValue &value);
// The same for a variant holding a JSON-like value; a null variant gives none.
std::optional<QString> textForm(const QVariant &value);
// The same for a variant holding a JSON-like value; a null variant gives the empty text.
QString textOrEmpty(const QVariant &value);
// The text form of a text, number or bool; the empty text for anything else, lists and maps
// included. For ids and names, where a list or map is not a value.
QString scalarText(const QJsonValue &value);
// The value only when it is a JSON text: a number is not read as text.
std::optional<QString> stringValue(const QJsonValue &value);
// The text form read as a decimal integer, blanks around allowed ("35" and 35 read, "35.0" does not).
std::optional<qint64> asInteger(const QJsonValue &value);
// The text form read as a finite decimal number.
std::optional<double> asNumber(const QJsonValue &value);
// A time parsed with a zone offset ("Z", "+06:00") as the same instant in UTC: the record
// store keeps only local or UTC, so an offset time would come back from a box as another value.
QDateTime normaliseZone(const QDateTime &dt);
// The text form read as an ISO-8601 date-time or date (a date is its local midnight).
std::optional<QDateTime> asDate(const QJsonValue &value);

} // namespace orvanta::lenient
