#include "support/backend/fake_backend_api2.h"
#include "support/backend/fake_backend_sessions.h"

#include <QUuid>

namespace orvanta::test {

namespace {

QString randomText()
{
    return QUuid::createUuid().toString(QUuid::Id128);
}

FakeQrRequest *find(FakeBackend &backend, const QString &qrToken)
{
    auto &requests = backend.state<FakeQrLoginState>().requests;
    auto it = requests.find(qrToken);
    return it == requests.end() ? nullptr : &*it;
}

} // namespace

void registerFakeBackendQrLogin(FakeBackend &backend)
{
    FakeBackend *b = &backend;
    const QString base = QStringLiteral("/api/mobile/auth/qr");

    backend.route(
        "POST", base + QStringLiteral("/generate"),
        [b](const FakeRequest &) {
            auto &state = b->state<FakeQrLoginState>();
            FakeQrRequest request;
            request.qrToken = state.nextQrToken.isEmpty() ? QStringLiteral("qr-") + randomText() : state.nextQrToken;
            state.nextQrToken.clear();
            request.sessionSecret = QStringLiteral("sec-") + randomText();
            request.expiresAt = QDateTime::currentDateTimeUtc().addSecs(state.expiresInSeconds);
            state.requests.insert(request.qrToken, request);
            state.lastQrToken = request.qrToken;
            return FakeReply::envelope(QJsonObject{{QStringLiteral("qr_token"), request.qrToken},
                                                   {QStringLiteral("session_secret"), request.sessionSecret},
                                                   {QStringLiteral("expires_at"), request.expiresAt.toString(Qt::ISODate)},
                                                   {QStringLiteral("expires_in_seconds"), state.expiresInSeconds}},
                                       QStringLiteral("QR code generated"));
        },
        false);

    backend.route(
        "GET", base + QStringLiteral("/status"),
        [b](const FakeRequest &r) {
            auto &state = b->state<FakeQrLoginState>();
            ++state.statusChecks;
            FakeQrRequest *request = find(*b, r.query.queryItemValue(QStringLiteral("qr_token"), QUrl::FullyDecoded));
            if (!request)
                return FakeReply::failure(404, QStringLiteral("QR code not found."));
            if (request->sessionSecret != r.query.queryItemValue(QStringLiteral("session_secret"), QUrl::FullyDecoded))
                return FakeReply::failure(403, QStringLiteral("Invalid session secret."));
            if (request->status == QLatin1String("pending") && QDateTime::currentDateTimeUtc() >= request->expiresAt)
                request->status = QStringLiteral("expired");
            if (request->status == QLatin1String("consumed"))
                return FakeReply::failure(410, QStringLiteral("QR code already used."));
            if (request->status == QLatin1String("confirmed")) {
                request->status = QStringLiteral("consumed");
                fakeSignInSession(*b, QStringLiteral("Orvanta RX Desktop (QR)"));
                return FakeReply::json(200, QJsonObject{{QStringLiteral("success"), true},
                                                        {QStringLiteral("status"), QStringLiteral("confirmed")},
                                                        {QStringLiteral("data"),
                                                         QJsonObject{{QStringLiteral("token"), b->validToken()},
                                                                     {QStringLiteral("user"), b->state<FakeAuthState>().user}}}});
            }
            return FakeReply::json(200, QJsonObject{{QStringLiteral("success"), true}, {QStringLiteral("status"), request->status}});
        },
        false);

    // What the phone does after scanning (the stand-alone program offers it to demos).
    backend.route(
        "POST", QStringLiteral("/api/test/qr/confirm"),
        [b](const FakeRequest &r) {
            QString token = r.json().value(QStringLiteral("qr_token")).toString();
            if (token.isEmpty())
                token = QUrlQuery(QString::fromUtf8(r.body)).queryItemValue(QStringLiteral("qr_token"), QUrl::FullyDecoded);
            if (token.isEmpty())
                token = b->state<FakeQrLoginState>().lastQrToken;
            if (!confirmQrLogin(*b, token))
                return FakeReply::failure(404, QStringLiteral("No pending QR code."));
            return FakeReply::json(200, QJsonObject{{QStringLiteral("success"), true}});
        },
        false);
}

bool confirmQrLogin(FakeBackend &backend, const QString &qrToken)
{
    FakeQrRequest *request = find(backend, qrToken);
    if (!request || request->status != QLatin1String("pending"))
        return false;
    request->status = QStringLiteral("confirmed");
    return true;
}

bool expireQrLogin(FakeBackend &backend, const QString &qrToken)
{
    FakeQrRequest *request = find(backend, qrToken);
    if (!request || request->status != QLatin1String("pending"))
        return false;
    request->status = QStringLiteral("expired");
    return true;
}

} // namespace orvanta::test
