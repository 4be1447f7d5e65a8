#pragma once
// The outcome of one backend call through ApiService::get / post. Never an exception.
//
// - statusCode: the HTTP status, 0 when no HTTP answer was obtained.
// - data: the body decoded as JSON; absent for an empty body, for a body that is not JSON,
//   and whenever statusCode is 0.
// - error: why no answer was obtained; absent whenever an HTTP answer was obtained,
//   whatever its status.
//
// The backend answers in the envelope {"success": bool, "data": ..., "message": text}.
// A caller treats a call as succeeded when the status is 2xx (or exactly 200 where it says
// so), data is an object and its "success" is true; it then reads the payload from "data"
// and otherwise reports "message".

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace orvanta {

struct ApiResponse
{
    int statusCode = 0;
    std::optional<QJsonValue> data;
    std::optional<QString> error;

    bool isHttpSuccess() const { return statusCode >= 200 && statusCode <= 299; }

    // The envelope's "success" is true on a 2xx answer (exactly 200 with exact200).
    bool envelopeSucceeded(bool exact200 = false) const
    {
        const bool statusOk = exact200 ? statusCode == 200 : isHttpSuccess();
        return statusOk && data && data->isObject() && data->toObject().value(QStringLiteral("success")).toBool(false) &&
               data->toObject().value(QStringLiteral("success")).isBool();
    }
    // The envelope's "data" member (undefined when absent).
    QJsonValue payload() const
    {
        return data && data->isObject() ? data->toObject().value(QStringLiteral("data")) : QJsonValue(QJsonValue::Undefined);
    }
    // The envelope's "message", else the transport error, else empty.
    QString message() const
    {
        if (data && data->isObject()) {
            const QJsonValue m = data->toObject().value(QStringLiteral("message"));
            if (m.isString())
                return m.toString();
        }
        return error.value_or(QString());
    }
};

} // namespace orvanta
