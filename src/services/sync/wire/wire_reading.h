#pragma once
// How the sync reads the lists the backend sent; scalars are read with lenient:: (utils/
// json_text_form.h), in which a missing or null value is no text at all (the backend sends
// null for "not set"). Lists throw FormatError when present but of the wrong kind.

#include "models/json_error.h"
#include "utils/json_text_form.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

namespace orvanta::wire {

inline bool absent(const QJsonValue &v) { return v.isNull() || v.isUndefined(); }

// Nothing unless the text has more than white space.
inline std::optional<QString> nonEmptyText(const QJsonValue &v)
{
    const QString t = lenient::textOrEmpty(v);
    return t.trimmed().isEmpty() ? std::nullopt : std::optional<QString>(t);
}

// The elements of a list; none when missing. `key` names the value in the error.
inline QList<QJsonValue> listOf(const QJsonValue &v, const char *key)
{
    if (absent(v))
        return {};
    if (!v.isArray())
        throw FormatError(QStringLiteral("\"%1\" is not a list").arg(QLatin1String(key)));
    const QJsonArray a = v.toArray();
    return QList<QJsonValue>(a.begin(), a.end());
}

// A list whose elements must all be objects; none when missing.
inline QList<QJsonObject> objectsOf(const QJsonValue &v, const char *key)
{
    QList<QJsonObject> out;
    for (const QJsonValue &e : listOf(v, key)) {
        if (!e.isObject())
            throw FormatError(QStringLiteral("an element of \"%1\" is not an object").arg(QLatin1String(key)));
        out.append(e.toObject());
    }
    return out;
}

} // namespace orvanta::wire
