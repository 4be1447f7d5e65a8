#include "services/auth/desktop_qr_login_service.h"

#include "services/api/reply_guard.h"
#include "services/config/env_config.h"

#include <QCoro/QCoroNetworkReply>
#include <QDebug>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QUrlQuery>

#include <memory>

namespace orvanta {

namespace {

struct Answer
{
    int status = 0;
    QJsonObject body;
};

// The failure of a QR request that never produced a usable JSON object.
class QrNetworkError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// One request on a client of its own with default settings, as the QR exchange asks; the
// reply and the client are released on every path.
QCoro::Task<Answer> send(QByteArray method, QUrl url)
{
    auto client = std::make_unique<QNetworkAccessManager>();
    QNetworkRequest request(url);
    request.setRawHeader("Content-Type", "application/json");
    request.setRawHeader("Accept", "application/json");
    QNetworkReply *reply = method == "POST" ? client->post(request, QByteArray()) : client->get(request);
    const ReplyGuard guard(reply);
    co_await qCoro(reply).waitForFinished();
    Answer answer;
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (answer.status == 0) {
        // Qt may name the address in its error text; the query holds the session secret.
        QString text = reply->errorString();
        const QString bare = url.toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo);
        text.replace(url.toString(), bare).replace(QString::fromUtf8(url.toEncoded()), bare);
        throw QrNetworkError(text.toStdString());
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(reply->readAll(), &error);
    if (error.error != QJsonParseError::NoError)
        throw QrNetworkError(QString(QStringLiteral("FormatException: ") + error.errorString()).toStdString());
    if (!doc.isObject())
        throw QrNetworkError("FormatException: the answer is not a JSON object");
    answer.body = doc.object();
    co_return answer;
}

QString networkError(const std::exception &e)
{
    return QStringLiteral("Network error: ") + QString::fromUtf8(e.what());
}

QJsonValue present(const QJsonObject &o, const char *key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isUndefined() ? QJsonValue() : v;
}

// The QR exchange hands out a session token: only over https, or to this machine.
bool originIsSecure() { return EnvConfig::isSecureOrigin(QUrl(DesktopQrLoginService::origin())); }

const char *const kInsecureQrOrigin = "The QR sign-in address is not secure; it must begin with https.";

QString messageOr(const QJsonObject &body, const char *fallback)
{
    const QJsonValue v = body.value(QStringLiteral("message"));
    return v.isString() ? v.toString() : QString::fromUtf8(fallback);
}

} // namespace

QString DesktopQrLoginService::origin()
{
    QString o = EnvConfig::_getEnv(QString::fromLatin1(kOriginKey), QString::fromLatin1(kProductionOrigin)).trimmed();
    if (o.isEmpty())
        o = QString::fromLatin1(kProductionOrigin);
    while (o.endsWith(QLatin1Char('/')))
        o.chop(1);
    return o;
}

QCoro::Task<QJsonObject> DesktopQrLoginService::generateQrToken()
{
    if (!originIsSecure())
        co_return QJsonObject{{QStringLiteral("success"), false},
                              {QStringLiteral("message"), QString::fromLatin1(kInsecureQrOrigin)}};
    try {
        auto sent = send("POST", QUrl(origin() + QStringLiteral("/api/mobile/auth/qr/generate")));
        const Answer answer = co_await sent;
        if (answer.status == 200 && answer.body.value(QStringLiteral("success")).toBool(false)) {
            const QJsonValue data = answer.body.value(QStringLiteral("data"));
            if (!data.isObject())
                throw QrNetworkError("the answer carries no data");
            const QJsonObject d = data.toObject();
            co_return QJsonObject{{QStringLiteral("success"), true},
                                  {QStringLiteral("qr_token"), present(d, "qr_token")},
                                  {QStringLiteral("session_secret"), present(d, "session_secret")},
                                  {QStringLiteral("expires_at"), present(d, "expires_at")},
                                  {QStringLiteral("expires_in_seconds"), present(d, "expires_in_seconds")}};
        }
        co_return QJsonObject{{QStringLiteral("success"), false},
                              {QStringLiteral("message"), messageOr(answer.body, "Failed to generate QR code")}};
    } catch (const std::exception &e) {
        qWarning().noquote() << "DesktopQrLoginService.generateQrToken error: " + QString::fromUtf8(e.what());
        co_return QJsonObject{{QStringLiteral("success"), false}, {QStringLiteral("message"), networkError(e)}};
    }
}

QString DesktopQrLoginService::generateQrData(const QString &qrToken)
{
    // Written by hand: the mobile application reads the members in this order, and
    // QJsonObject would sort them.
    const QByteArray token = QJsonDocument(QJsonArray{qrToken}).toJson(QJsonDocument::Compact);
    return QStringLiteral("{\"type\":\"qr_login\",\"token\":") + QString::fromUtf8(token.mid(1, token.size() - 2))
           + QStringLiteral(",\"app\":\"orvanta\",\"v\":1}");
}

QCoro::Task<QJsonObject> DesktopQrLoginService::checkQrStatus(QString qrToken, QString sessionSecret)
{
    if (!originIsSecure())
        co_return QJsonObject{{QStringLiteral("success"), false},
                              {QStringLiteral("status"), QStringLiteral("error")},
                              {QStringLiteral("message"), QString::fromLatin1(kInsecureQrOrigin)}};
    try {
        QUrl url(origin() + QStringLiteral("/api/mobile/auth/qr/status"));
        // Encoded as query values: a "+", "&" or "#" in either text stays inside its value.
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("qr_token"), QUrl::toPercentEncoding(qrToken));
        query.addQueryItem(QStringLiteral("session_secret"), QUrl::toPercentEncoding(sessionSecret));
        url.setQuery(query);
        auto sent = send("GET", url);
        const Answer answer = co_await sent;
        const QJsonObject &body = answer.body;
        const QString status = body.value(QStringLiteral("status")).toString();
        qDebug().noquote() << "DesktopQrLoginService.checkQrStatus: status" << status << "success"
                           << body.value(QStringLiteral("success")).toBool(false);
        if (answer.status == 200 && body.value(QStringLiteral("success")).toBool(false)) {
            if (status == QLatin1String("confirmed")) {
                const QJsonObject data = body.value(QStringLiteral("data")).toObject();
                co_return QJsonObject{{QStringLiteral("success"), true},
                                      {QStringLiteral("status"), status},
                                      {QStringLiteral("token"), present(data, "token")},
                                      {QStringLiteral("user"), present(data, "user")}};
            }
            if (status == QLatin1String("pending"))
                co_return QJsonObject{{QStringLiteral("success"), true}, {QStringLiteral("status"), status}};
            if (status == QLatin1String("expired"))
                co_return QJsonObject{{QStringLiteral("success"), false},
                                      {QStringLiteral("status"), status},
                                      {QStringLiteral("message"), QStringLiteral("QR code has expired")}};
        }
        co_return QJsonObject{{QStringLiteral("success"), false},
                              {QStringLiteral("status"), QStringLiteral("error")},
                              {QStringLiteral("message"), messageOr(body, "Failed to check QR status")}};
    } catch (const std::exception &e) {
        qWarning().noquote() << "DesktopQrLoginService.checkQrStatus error: " + QString::fromUtf8(e.what());
        co_return QJsonObject{{QStringLiteral("success"), false},
                              {QStringLiteral("status"), QStringLiteral("error")},
                              {QStringLiteral("message"), networkError(e)}};
    }
}

QrStatusPoll *DesktopQrLoginService::pollQrStatus(const QString &qrToken, const QString &sessionSecret,
                                                  QObject *parent, std::chrono::milliseconds period)
{
    return new QrStatusPoll(qrToken, sessionSecret, period, parent);
}

QrStatusPoll::QrStatusPoll(QString qrToken, QString sessionSecret, std::chrono::milliseconds period, QObject *parent)
    : QObject(parent)
    , _qrToken(std::move(qrToken))
    , _sessionSecret(std::move(sessionSecret))
    , _timer(new QTimer(this))
{
    _timer->setSingleShot(true);
    _timer->setInterval(period);
    connect(_timer, &QTimer::timeout, this, [this] { checkOnce(); });
    scheduleNext();
}

QrStatusPoll::~QrStatusPoll() = default;

void QrStatusPoll::cancel()
{
    _active = false;
    _timer->stop();
}

void QrStatusPoll::scheduleNext()
{
    if (_active)
        _timer->start();
}

QCoro::Task<void> QrStatusPoll::checkOnce()
{
    QPointer<QrStatusPoll> self(this);
    auto check = DesktopQrLoginService::checkQrStatus(_qrToken, _sessionSecret);
    const QJsonObject result = co_await check;
    if (!self || !_active)
        co_return;
    const bool pending = result.value(QStringLiteral("status")).toString() == QLatin1String("pending");
    if (!pending)
        _active = false;
    Q_EMIT status(result);
    // A listener may have cancelled or deleted the poll in its slot.
    if (!self)
        co_return;
    if (pending)
        scheduleNext();
    else
        Q_EMIT finished();
}

} // namespace orvanta
