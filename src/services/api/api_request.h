#pragma once
// One HTTP request to the backend, sent once: no retry, an optional time limit, the reply
// always released. Shared by the endpoint groups that must not repeat a request (sign-in,
// prescription links, attachments).
//
// The bearer token is attached only when ApiService::mayCarryToken allows it for the URL;
// it is never logged. Redirects are followed only within the same origin. A POST carries an
// "Idempotency-Key" because Qt's HTTP layer may resend it once on a closed connection.

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QJsonValue>
#include <QList>
#include <QNetworkReply>
#include <QPair>
#include <QString>
#include <QUrl>

#include <chrono>
#include <optional>

namespace orvanta {

struct ApiRequest
{
    QByteArray method = "GET";
    QUrl url;
    std::optional<QString> bearer;                 // sent as "Authorization: Bearer <token>"
    QList<QPair<QByteArray, QByteArray>> headers;  // besides the token
    QByteArray body;
    std::optional<std::chrono::milliseconds> timeout;
};

struct ApiRawReply
{
    int status = 0;            // 0 when no HTTP answer came
    bool timedOut = false;     // the time limit ran out first
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QString errorString;       // set when status is 0
    QByteArray body;
    QByteArray contentType;

    bool answered() const { return status != 0; }
    // The body decoded by its charset and parsed as JSON; nothing when empty or not JSON.
    std::optional<QJsonValue> json() const;
    // Why the body is not JSON (empty when it is, or is empty).
    QString jsonError() const;
};

QCoro::Task<ApiRawReply> sendApiRequest(ApiRequest request);

// One path segment made from an id: trimmed of nothing, percent-encoded (so "/", "?", "#"
// and "%" stay inside the segment); nothing for an empty id, "." or "..", or an id holding
// a control character. Callers send no request for such an id.
std::optional<QString> apiPathSegment(const QString &id);

// API_BASE_URL without trailing slashes.
QString apiBaseOrigin();

} // namespace orvanta
