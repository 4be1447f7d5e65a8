#include "models/investigation/reference_json.h"

#include <cmath>

#include "models/json_error.h"
#include "models/json_reading.h"
#include "utils/json_text_form.h"

namespace orvanta::reference_json {

QString textForm(const QJsonObject &o, const char *key) { return lenient::textOrEmpty(o.value(QLatin1String(key))); }

std::optional<qint64> integerValue(const QJsonValue &v)
{
    if (v.isDouble()) {
        const double d = std::trunc(v.toDouble());
        // Out-of-range numbers would be undefined behaviour in the cast.
        if (!std::isfinite(d) || std::fabs(d) >= 9.2e18)
            return std::nullopt;
        return qint64(d);
    }
    if (v.isString()) {
        bool ok = false;
        const qint64 n = v.toString().trimmed().toLongLong(&ok, 10);
        if (ok)
            return n;
    }
    return std::nullopt;
}

qint64 integerRule(const QJsonObject &o, const char *key)
{
    return integerValue(o.value(QLatin1String(key))).value_or(0);
}

std::optional<double> numberRule(const QJsonObject &o, const char *key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isDouble())
        return v.toDouble();
    if (v.isString()) {
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        if (ok && std::isfinite(d))
            return d;
    }
    return std::nullopt;
}

std::optional<QString> textOrNull(const QJsonObject &o, const char *key, const char *record)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull())
        return std::nullopt;
    if (!v.isString())
        json::throwWrongKind(record, key, "text or null");
    return v.toString();
}

bool isTrue(const QJsonObject &o, const char *key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isBool() && v.toBool();
}

bool isFalse(const QJsonObject &o, const char *key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isBool() && !v.toBool();
}

QStringList textList(const QJsonObject &o, const char *key, bool dropEmpty)
{
    QStringList out;
    const QJsonValue v = o.value(QLatin1String(key));
    if (!v.isArray())
        return out;
    for (const QJsonValue &item : v.toArray()) {
        const QString t = lenient::textOrEmpty(item);
        if (!(dropEmpty && t.isEmpty()))
            out.append(t);
    }
    return out;
}

QMap<QString, QString> textMap(const QJsonObject &o, const char *key)
{
    QMap<QString, QString> out;
    const QJsonValue v = o.value(QLatin1String(key));
    if (!v.isObject())
        return out;
    const QJsonObject m = v.toObject();
    for (auto it = m.begin(); it != m.end(); ++it)
        out.insert(it.key(), lenient::textOrEmpty(it.value()));
    return out;
}

void insertIfPresent(QJsonObject &o, const char *key, const std::optional<QString> &v)
{
    if (v)
        o.insert(QLatin1String(key), *v);
}

void insertIfPresent(QJsonObject &o, const char *key, const std::optional<double> &v)
{
    if (v)
        o.insert(QLatin1String(key), *v);
}

void insertIfNotEmpty(QJsonObject &o, const char *key, const QStringList &v)
{
    if (!v.isEmpty())
        o.insert(QLatin1String(key), QJsonArray::fromStringList(v));
}

void insertIfNotEmpty(QJsonObject &o, const char *key, const QMap<QString, QString> &v)
{
    if (v.isEmpty())
        return;
    QJsonObject m;
    for (auto it = v.begin(); it != v.end(); ++it)
        m.insert(it.key(), it.value());
    o.insert(QLatin1String(key), m);
}

} // namespace orvanta::reference_json
