#include "models/json_reading.h"

#include "models/json_error.h"
#include "utils/json_text_form.h"

namespace orvanta::json {

namespace {

QJsonValue valueOf(const QJsonObject &o, const char *key)
{
    return o.value(QLatin1String(key));
}

} // namespace

void throwWrongKind(const char *record, const char *key, const char *expected)
{
    throw FormatError(QStringLiteral("%1.fromJson: \"%2\" must be %3")
                          .arg(QLatin1String(record), QLatin1String(key), QLatin1String(expected)));
}

bool isMissing(const QJsonObject &o, const char *key)
{
    const QJsonValue v = valueOf(o, key);
    return v.isUndefined() || v.isNull();
}

QString text(const QJsonObject &o, const char *key, const QString &fallback, const char *record)
{
    const QJsonValue v = valueOf(o, key);
    if (v.isUndefined() || v.isNull())
        return fallback;
    if (!v.isString())
        throwWrongKind(record, key, "text");
    return v.toString();
}

std::optional<QString> optText(const QJsonObject &o, const char *key, const char *record)
{
    if (isMissing(o, key))
        return std::nullopt;
    return text(o, key, QString(), record);
}

bool boolean(const QJsonObject &o, const char *key, bool fallback, const char *record)
{
    const QJsonValue v = valueOf(o, key);
    if (v.isUndefined() || v.isNull())
        return fallback;
    if (!v.isBool())
        throwWrongKind(record, key, "a boolean");
    return v.toBool();
}

double number(const QJsonObject &o, const char *key, double fallback, const char *record)
{
    const QJsonValue v = valueOf(o, key);
    if (v.isUndefined() || v.isNull())
        return fallback;
    if (!v.isDouble())
        throwWrongKind(record, key, "a number");
    return v.toDouble();
}

std::optional<QStringList> optTextList(const QJsonObject &o, const char *key, const char *record)
{
    const QJsonValue v = valueOf(o, key);
    if (v.isUndefined() || v.isNull())
        return std::nullopt;
    if (!v.isArray())
        throwWrongKind(record, key, "a list of texts");
    QStringList out;
    const QJsonArray a = v.toArray();
    out.reserve(a.size());
    for (const QJsonValue &e : a) {
        if (!e.isString())
            throwWrongKind(record, key, "a list of texts");
        out.append(e.toString());
    }
    return out;
}

QStringList textList(const QJsonObject &o, const char *key, const char *record)
{
    return optTextList(o, key, record).value_or(QStringList());
}

std::optional<TextMap> optTextMap(const QJsonObject &o, const char *key, const char *record)
{
    const QJsonValue v = valueOf(o, key);
    if (v.isUndefined() || v.isNull())
        return std::nullopt;
    if (!v.isObject())
        throwWrongKind(record, key, "a map of texts");
    TextMap out;
    const QJsonObject m = v.toObject();
    for (auto it = m.begin(); it != m.end(); ++it) {
        if (!it.value().isString())
            throwWrongKind(record, key, "a map of texts");
        out.insert(it.key(), it.value().toString());
    }
    return out;
}

TextMap textMap(const QJsonObject &o, const char *key, const char *record)
{
    return optTextMap(o, key, record).value_or(TextMap());
}

std::optional<QJsonObject> optObject(const QJsonObject &o, const char *key, const char *record)
{
    const QJsonValue v = valueOf(o, key);
    if (v.isUndefined() || v.isNull())
        return std::nullopt;
    if (!v.isObject())
        throwWrongKind(record, key, "a map");
    return v.toObject();
}

std::optional<QList<QJsonObject>> optObjectList(const QJsonObject &o, const char *key,
                                                const char *record)
{
    const QJsonValue v = valueOf(o, key);
    if (v.isUndefined() || v.isNull())
        return std::nullopt;
    if (!v.isArray())
        throwWrongKind(record, key, "a list of maps");
    QList<QJsonObject> out;
    const QJsonArray a = v.toArray();
    out.reserve(a.size());
    for (const QJsonValue &e : a) {
        if (!e.isObject())
            throwWrongKind(record, key, "a list of maps");
        out.append(e.toObject());
    }
    return out;
}

QString textForm(const QJsonValue &v) { return lenient::textForm(v).value_or(QStringLiteral("null")); }

QString textForm(const QVariant &v)
{
    if (v.typeId() == QMetaType::QString)
        return v.toString();
    return textForm(QJsonValue::fromVariant(v));
}

QJsonValue toJson(const std::optional<QString> &v)
{
    return v ? QJsonValue(*v) : QJsonValue(QJsonValue::Null);
}

QJsonValue toJson(const std::optional<QDateTime> &v)
{
    return v ? QJsonValue(v->toString(Qt::ISODateWithMs)) : QJsonValue(QJsonValue::Null);
}

QJsonArray toJson(const QStringList &v)
{
    return QJsonArray::fromStringList(v);
}

QJsonObject toJson(const TextMap &v)
{
    QJsonObject out;
    for (auto it = v.begin(); it != v.end(); ++it)
        out.insert(it.key(), it.value());
    return out;
}

QJsonValue toJson(const std::optional<QStringList> &v)
{
    return v ? QJsonValue(toJson(*v)) : QJsonValue(QJsonValue::Null);
}

QJsonValue toJson(const std::optional<TextMap> &v)
{
    return v ? QJsonValue(toJson(*v)) : QJsonValue(QJsonValue::Null);
}

} // namespace orvanta::json
