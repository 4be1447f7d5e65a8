#pragma once
// JSON readers shared by the food and meal-plan records, on top of models/json_reading.h.
// They differ from those in two ways the stored plans need: many texts are taken in the text
// form of whatever value is there (a number 12 gives "12"), and some numbers are read
// leniently from text. A missing key and a null value are alike everywhere; a present value of
// the wrong kind throws FormatError naming the record and key.
//
// Qt's JSON keeps no difference between 2 and 2.0, so an "integer" here is any whole number.

#include <optional>

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include "models/json_reading.h"

namespace orvanta::meal_plan_json {

// The text form of the value (models/json_reading.h), none when missing.
std::optional<QString> optTextForm(const QJsonObject &o, const char *key);
QString textForm(const QJsonObject &o, const char *key, const QString &fallback);

// A whole number; a fraction or another kind throws.
std::optional<qint64> optInteger(const QJsonObject &o, const char *key, const char *record);

// A number; another kind throws.
std::optional<double> optNumber(const QJsonObject &o, const char *key, const char *record);

// True only for the JSON value true; anything else (a text "true" too) is false.
bool isTrue(const QJsonObject &o, const char *key);

// A list whose elements are taken in their text form; missing gives an empty list, another
// kind throws.
QStringList textFormList(const QJsonObject &o, const char *key, const char *record);

// The objects of a list, other elements skipped; missing gives an empty list, a value that is
// not a list throws.
QList<QJsonObject> objectsOfList(const QJsonObject &o, const char *key, const char *record);

// Lenient number: none for a missing value, a number as it is, anything else read from its
// text form as a decimal number; a text that is no number throws.
std::optional<double> lenientNumber(const QJsonValue &value, const char *record, const char *key);

// A whole number without decimals (12), any other with one decimal (12.3).
QString formatConstraintNumber(double value);

// The first value whose name equals the text form of `value` exactly; none for a missing
// value or an unknown name.
template<typename E, typename NameOf, size_t N>
std::optional<E> enumByName(const E (&values)[N], NameOf nameOf, const QJsonValue &value)
{
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    const QString name = json::textForm(value);
    for (E e : values) {
        if (nameOf(e) == name)
            return e;
    }
    return std::nullopt;
}

} // namespace orvanta::meal_plan_json
