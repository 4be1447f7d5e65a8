#include "models/meal_plan/meal_plan_json.h"

#include <cmath>

#include <QJsonArray>

#include "models/json_error.h"
#include "models/json_reading.h"

namespace orvanta::meal_plan_json {

namespace {

QJsonValue valueOf(const QJsonObject &o, const char *key)
{
    return o.value(QLatin1String(key));
}

bool missing(const QJsonValue &v)
{
    return v.isUndefined() || v.isNull();
}

} // namespace

std::optional<QString> optTextForm(const QJsonObject &o, const char *key)
{
    const QJsonValue v = valueOf(o, key);
    if (missing(v))
        return std::nullopt;
    return json::textForm(v);
}

QString textForm(const QJsonObject &o, const char *key, const QString &fallback)
{
    return optTextForm(o, key).value_or(fallback);
}

std::optional<qint64> optInteger(const QJsonObject &o, const char *key, const char *record)
{
    const QJsonValue v = valueOf(o, key);
    if (missing(v))
        return std::nullopt;
    const double d = v.toDouble();
    if (!v.isDouble() || !std::isfinite(d) || d != std::trunc(d))
        json::throwWrongKind(record, key, "an integer");
    return qint64(d);
}

std::optional<double> optNumber(const QJsonObject &o, const char *key, const char *record)
{
    if (json::isMissing(o, key))
        return std::nullopt;
    return json::number(o, key, 0, record);
}

bool isTrue(const QJsonObject &o, const char *key)
{
    const QJsonValue v = valueOf(o, key);
    return v.isBool() && v.toBool();
}

QStringList textFormList(const QJsonObject &o, const char *key, const char *record)
{
    const QJsonValue v = valueOf(o, key);
    if (missing(v))
        return {};
    if (!v.isArray())
        json::throwWrongKind(record, key, "a list");
    QStringList out;
    for (const QJsonValue &e : v.toArray())
        out.append(json::textForm(e));
    return out;
}

QList<QJsonObject> objectsOfList(const QJsonObject &o, const char *key, const char *record)
{
    const QJsonValue v = valueOf(o, key);
    if (missing(v))
        return {};
    if (!v.isArray())
        json::throwWrongKind(record, key, "a list");
    QList<QJsonObject> out;
    for (const QJsonValue &e : v.toArray()) {
        if (e.isObject())
            out.append(e.toObject());
    }
    return out;
}

std::optional<double> lenientNumber(const QJsonValue &value, const char *record, const char *key)
{
    if (missing(value))
        return std::nullopt;
    if (value.isDouble())
        return value.toDouble();
    bool ok = false;
    const double d = json::textForm(value).trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(d))
        json::throwWrongKind(record, key, "a number or a decimal text");
    return d;
}

QString formatConstraintNumber(double value)
{
    if (value == std::round(value))
        return QString::number(qint64(std::round(value)));
    return QString::number(value, 'f', 1);
}

} // namespace orvanta::meal_plan_json
