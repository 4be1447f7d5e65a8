#include "services/sync/wire/upload_answer.h"

#include "services/sync/wire/wire_reading.h"

#include <QJsonArray>
#include <QRegularExpression>

namespace orvanta {

UploadAnswer UploadAnswer::read(const ApiResponse &response)
{
    UploadAnswer a;
    a.isObject = response.data && response.data->isObject();
    if (!a.isObject)
        return a;
    const QJsonObject body = response.data->toObject();
    const QJsonValue success = body.value(QStringLiteral("success"));
    a.refused = success.isBool() && !success.toBool();
    a.message = lenient::textOrEmpty(body.value(QStringLiteral("message")));
    a.error = lenient::textOrEmpty(body.value(QStringLiteral("error")));

    const QJsonValue payload = response.payload();
    a.hasData = payload.isObject();
    const QJsonObject data = payload.toObject();
    for (const QJsonValue &v : data.value(QStringLiteral("synced")).toArray())
        if (v.isObject() && v.toObject().contains(QStringLiteral("local_id")))
            a.synced.append(v.toObject());
    for (const QJsonValue &v : data.value(QStringLiteral("failed")).toArray())
        if (v.isObject())
            a.failed.append({lenient::textOrEmpty(v.toObject().value(QStringLiteral("local_id"))),
                             lenient::textOrEmpty(v.toObject().value(QStringLiteral("error")))});
    const QJsonValue claimed = data.value(QStringLiteral("prescriptions_synced"));
    if (claimed.isDouble())
        a.claimed = int(claimed.toDouble());
    return a;
}

QString UploadAnswer::serverIdOf(const QJsonObject &entry)
{
    QJsonValue v = entry.value(QStringLiteral("server_id"));
    if (wire::absent(v))
        v = entry.value(QStringLiteral("id"));
    return lenient::textOrEmpty(v);
}

std::optional<QString> UploadAnswer::refusalText(const ApiResponse &response)
{
    if (!response.data || !response.data->isObject())
        return std::nullopt;
    const QJsonObject body = response.data->toObject();
    QStringList parts;
    const QJsonObject fieldErrors = body.value(QStringLiteral("errors")).toObject();
    for (auto it = fieldErrors.begin(); it != fieldErrors.end(); ++it) {
        const QJsonValue v = it.value();
        const QJsonArray list = v.toArray();
        const QString first = lenient::textOrEmpty(v.isArray() ? (list.isEmpty() ? QJsonValue() : list.first()) : v);
        if (!first.isEmpty())
            parts.append(first);
    }
    if (!parts.isEmpty())
        return parts.join(QStringLiteral("; "));
    const QString message = lenient::textOrEmpty(body.value(QStringLiteral("message")));
    if (!message.isEmpty())
        return message;
    return std::nullopt;
}

QString UploadAnswer::humanizePrescriptionSyncError(const QString &raw)
{
    if (raw.contains(QLatin1String("value too long for type character varying(20)")))
        return QStringLiteral("Medicine schedule text too long for server — retry after app update");
    if (raw.contains(QLatin1String("SQLSTATE"))) {
        static const QRegularExpression pattern(QStringLiteral("ERROR:\\s+([^()]+)"));
        const auto match = pattern.match(raw);
        if (match.hasMatch())
            return match.captured(1).trimmed();
    }
    if (raw.size() <= 120)
        return raw;
    return raw.left(120) + QStringLiteral("…");
}

} // namespace orvanta
