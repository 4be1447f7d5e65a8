#include "models/medicine/schedules/schedule_json.h"

#include <cmath>
#include <limits>

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>

#include "models/json_error.h"

namespace orvanta::schedule_json {

namespace {

[[noreturn]] void fail(const QString &key, const char *expected)
{
    throw FormatError(QStringLiteral("Schedule JSON: \"%1\" must be %2").arg(key, QLatin1String(expected)));
}

bool isWhole(double d)
{
    return std::isfinite(d) && std::trunc(d) == d && d >= std::numeric_limits<int>::min()
        && d <= std::numeric_limits<int>::max();
}

int clampTruncate(double d)
{
    if (std::isnan(d))
        return 0;
    const double t = std::trunc(d);
    if (t <= std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    if (t >= std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    return static_cast<int>(t);
}

} // namespace

QString numberText(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

bool isAbsentOrNull(const QJsonObject &json, const QString &key)
{
    const QJsonValue v = json.value(key);
    return v.isUndefined() || v.isNull();
}

static QString textForm(const QJsonValue &v)
{
    switch (v.type()) {
    case QJsonValue::String:
        return v.toString();
    case QJsonValue::Double:
        return numberText(v.toDouble());
    case QJsonValue::Bool:
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
    default:
        return QString();
    }
}

QString text(const QJsonObject &json, const QString &key, const QString &fallback)
{
    if (isAbsentOrNull(json, key))
        return fallback;
    return textForm(json.value(key));
}

std::optional<QString> optText(const QJsonObject &json, const QString &key)
{
    if (isAbsentOrNull(json, key))
        return std::nullopt;
    return textForm(json.value(key));
}

bool isTrue(const QJsonObject &json, const QString &key)
{
    const QJsonValue v = json.value(key);
    return v.isBool() && v.toBool();
}

bool isNotFalse(const QJsonObject &json, const QString &key)
{
    const QJsonValue v = json.value(key);
    return !(v.isBool() && !v.toBool());
}

int truncatedInt(const QJsonObject &json, const QString &key, int fallback)
{
    if (isAbsentOrNull(json, key))
        return fallback;
    const QJsonValue v = json.value(key);
    if (!v.isDouble())
        fail(key, "a number");
    return clampTruncate(v.toDouble());
}

int wholeInt(const QJsonObject &json, const QString &key, int fallback)
{
    if (isAbsentOrNull(json, key))
        return fallback;
    const QJsonValue v = json.value(key);
    if (!v.isDouble() || !isWhole(v.toDouble()))
        fail(key, "an integer");
    return static_cast<int>(v.toDouble());
}

double number(const QJsonObject &json, const QString &key, double fallback)
{
    return optNumber(json, key).value_or(fallback);
}

std::optional<double> optNumber(const QJsonObject &json, const QString &key)
{
    if (isAbsentOrNull(json, key))
        return std::nullopt;
    const QJsonValue v = json.value(key);
    if (!v.isDouble())
        fail(key, "a number");
    return v.toDouble();
}

QList<double> numberList(const QJsonObject &json, const QString &key, const QList<double> &fallback)
{
    if (isAbsentOrNull(json, key))
        return fallback;
    const QJsonValue v = json.value(key);
    if (!v.isArray())
        fail(key, "a list of numbers");
    QList<double> out;
    const QJsonArray array = v.toArray();
    out.reserve(array.size());
    for (const QJsonValue &e : array) {
        if (!e.isDouble())
            fail(key, "a list of numbers");
        out.append(e.toDouble());
    }
    return out;
}

std::optional<QList<int>> optIntList(const QJsonObject &json, const QString &key)
{
    if (isAbsentOrNull(json, key))
        return std::nullopt;
    const QJsonValue v = json.value(key);
    if (!v.isArray())
        fail(key, "a list of integers");
    QList<int> out;
    const QJsonArray array = v.toArray();
    out.reserve(array.size());
    for (const QJsonValue &e : array) {
        // Qt's JSON model keeps no difference between 2 and 2.0, so a whole
        // number is the best test for an integer here.
        if (!e.isDouble() || !isWhole(e.toDouble()))
            fail(key, "a list of integers");
        out.append(static_cast<int>(e.toDouble()));
    }
    return out;
}

QMap<QString, QString> textMap(const QJsonObject &json, const QString &key)
{
    if (isAbsentOrNull(json, key))
        return {};
    const QJsonValue v = json.value(key);
    if (!v.isObject())
        fail(key, "a map of texts to texts");
    QMap<QString, QString> out;
    const QJsonObject map = v.toObject();
    for (auto it = map.begin(); it != map.end(); ++it) {
        if (!it.value().isString())
            fail(key, "a map of texts to texts");
        out.insert(it.key(), it.value().toString());
    }
    return out;
}

} // namespace orvanta::schedule_json
