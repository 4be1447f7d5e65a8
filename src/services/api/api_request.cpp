#include "services/api/api_request.h"

#include "services/api/api_service.h"
#include "services/api/http_client_factory.h"
#include "services/api/reply_guard.h"
#include "services/config/env_config.h"

#include <QCoro/QCoroNetworkReply>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QStringDecoder>
#include <QUuid>

namespace orvanta {

namespace {

QString decodeText(const QByteArray &body, const QByteArray &contentType)
{
    QByteArray charset;
    for (const QByteArray &part : contentType.split(';')) {
        const QByteArray p = part.trimmed();
        if (p.toLower().startsWith("charset="))
            charset = p.mid(8).trimmed().replace('"', "");
    }
    if (charset.isEmpty())
        return contentType.toLower().contains("json") || contentType.isEmpty() ? QString::fromUtf8(body)
                                                                             : QString::fromLatin1(body);
    QStringDecoder decoder(charset.constData());
    return decoder.isValid() ? decoder.decode(body) : QString::fromLatin1(body);
}

} // namespace

std::optional<QJsonValue> ApiRawReply::json() const
{
    const QByteArray utf8 = decodeText(body, contentType).trimmed().toUtf8();
    if (utf8.isEmpty())
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(utf8, &error);
    if (error.error == QJsonParseError::NoError)
        return doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array());
    const QJsonDocument wrapped = QJsonDocument::fromJson("[" + utf8 + "]", &error);
    if (error.error == QJsonParseError::NoError && wrapped.array().size() == 1)
        return wrapped.array().first();
    return std::nullopt;
}

QString ApiRawReply::jsonError() const
{
    const QByteArray utf8 = decodeText(body, contentType).trimmed().toUtf8();
    if (utf8.isEmpty() || json())
        return {};
    QJsonParseError error;
    QJsonDocument::fromJson(utf8, &error);
    return QStringLiteral("Invalid JSON in response: ") + error.errorString();
}

QCoro::Task<ApiRawReply> sendApiRequest(ApiRequest r)
{
    QNetworkRequest request(r.url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    if (r.bearer && !r.bearer->isEmpty() && ApiService::mayCarryToken(r.url))
        request.setRawHeader("Authorization", "Bearer " + r.bearer->toUtf8());
    for (const auto &[name, value] : r.headers)
        request.setRawHeader(name, value);
    // Qt may send a POST a second time by itself when the connection closes before any
    // answer; the key lets the backend apply it once.
    if (r.method == "POST" && !request.hasRawHeader("Idempotency-Key"))
        request.setRawHeader("Idempotency-Key", QUuid::createUuid().toByteArray(QUuid::WithoutBraces));

    QNetworkAccessManager &client = HttpClientFactory::shared();
    QNetworkReply *reply = r.body.isNull() && r.method != "POST" && r.method != "PUT"
                               ? client.sendCustomRequest(request, r.method)
                               : client.sendCustomRequest(request, r.method, r.body);
    ReplyGuard guard(reply);
    ApiRawReply out;
    if (r.timeout) {
        if (!co_await qCoro(reply).waitForFinished(*r.timeout)) {
            out.timedOut = true;
            out.errorString = QStringLiteral("Connection timeout");
            co_return out;
        }
    } else {
        co_await qCoro(reply).waitForFinished();
    }
    out.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (out.status == 0) {
        out.error = reply->error();
        out.errorString = reply->errorString();
        co_return out;
    }
    out.body = reply->readAll();
    out.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    co_return out;
}

std::optional<QString> apiPathSegment(const QString &id)
{
    if (id.isEmpty() || id == QLatin1String(".") || id == QLatin1String(".."))
        return std::nullopt;
    for (const QChar c : id) {
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            return std::nullopt;
    }
    return QString::fromLatin1(QUrl::toPercentEncoding(id));
}

QString apiBaseOrigin()
{
    QString base = EnvConfig::apiBaseUrl();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base;
}

} // namespace orvanta
