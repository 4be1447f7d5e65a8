#include "support/backend/fake_backend_api2.h"
#include "support/backend/fake_backend_sessions.h"

#include <QRandomGenerator>

namespace orvanta::test {

namespace {

FakeReply tokenError(const QString &error, const QString &message)
{
    // RFC 8628 answers its errors with 400; the client reads only the body.
    return FakeReply::json(400, QJsonObject{{QStringLiteral("success"), false},
                                            {QStringLiteral("error"), error},
                                            {QStringLiteral("message"), message}});
}

FakeDeviceRequest *byUserCode(FakeBackend &backend, const QString &userCode)
{
    for (FakeDeviceRequest &r : backend.state<FakeDeviceAuthState>().requests)
        if (r.userCode.compare(userCode.trimmed(), Qt::CaseInsensitive) == 0)
            return &r;
    return nullptr;
}

bool setStatus(FakeBackend &backend, const QString &userCode, const QString &status)
{
    FakeDeviceRequest *r = byUserCode(backend, userCode);
    if (!r || r->status != QLatin1String("pending"))
        return false;
    r->status = status;
    return true;
}

// The address the client reached us at, so that the stand-alone program's pages work on
// whatever port it was given.
QString originOf(const FakeBackend &backend, const FakeRequest &r)
{
    const QByteArray host = r.header("host");
    return host.isEmpty() ? backend.origin() : QStringLiteral("http://") + QString::fromLatin1(host);
}

QString escaped(const QString &text)
{
    return text.toHtmlEscaped();
}

FakeReply page(const QString &title, const QString &bodyHtml)
{
    const QString html = QStringLiteral("<!doctype html><html><head><meta charset=\"utf-8\"><title>%1</title></head>"
                                        "<body style=\"font-family:sans-serif;margin:3em\"><h1>%1</h1>%2</body></html>")
                             .arg(escaped(title), bodyHtml);
    return FakeReply::text(200, html.toUtf8(), "text/html; charset=utf-8");
}

// The code of a form post or of a JSON body.
QString formValue(const FakeRequest &r, const QString &key)
{
    const QJsonObject json = r.json();
    if (json.contains(key))
        return json.value(key).toString();
    const QUrlQuery form(QString::fromUtf8(r.body).replace(QLatin1Char('+'), QLatin1Char(' ')));
    const QString fromForm = form.queryItemValue(key, QUrl::FullyDecoded);
    return fromForm.isEmpty() ? r.query.queryItemValue(key, QUrl::FullyDecoded) : fromForm;
}

} // namespace

void registerFakeBackendDeviceAuth(FakeBackend &backend)
{
    FakeBackend *b = &backend;

    backend.route(
        "POST", QStringLiteral("/api/device/authorize"),
        [b](const FakeRequest &r) {
            auto &state = b->state<FakeDeviceAuthState>();
            const QJsonObject body = r.json();
            state.lastAuthorizeBody = body;
            if (body.value(QStringLiteral("client_id")).toString().isEmpty())
                return FakeReply::json(400, QJsonObject{{QStringLiteral("success"), false},
                                                        {QStringLiteral("message"), QStringLiteral("Unknown client.")}});
            FakeDeviceRequest request;
            request.deviceCode = QStringLiteral("dev-%1-%2").arg(state.nextCode).arg(QRandomGenerator::global()->generate());
            request.userCode = QStringLiteral("ORVA-%1").arg(1000 + state.nextCode++);
            request.deviceName = body.value(QStringLiteral("device_name")).toString();
            request.expiresAt = QDateTime::currentDateTimeUtc().addMSecs(qint64(state.expiresIn.toDouble(300) * 1000));
            state.requests.insert(request.deviceCode, request);
            state.lastUserCode = request.userCode;
            QJsonObject answer{{QStringLiteral("success"), true},
                               {QStringLiteral("device_code"), request.deviceCode},
                               {QStringLiteral("user_code"), request.userCode},
                               {QStringLiteral("verification_uri"), QString(originOf(*b, r) + QStringLiteral("/device"))},
                               {QStringLiteral("verification_uri_complete"),
                                QString(originOf(*b, r) + QStringLiteral("/device?code=") + request.userCode)}};
            if (!state.expiresIn.isNull())
                answer.insert(QStringLiteral("expires_in"), state.expiresIn);
            if (!state.interval.isNull())
                answer.insert(QStringLiteral("interval"), state.interval);
            return FakeReply::json(200, answer);
        },
        false);

    backend.route(
        "POST", QStringLiteral("/api/device/token"),
        [b](const FakeRequest &r) {
            auto &state = b->state<FakeDeviceAuthState>();
            const QString code = r.json().value(QStringLiteral("device_code")).toString();
            auto it = state.requests.find(code);
            if (it == state.requests.end())
                return tokenError(QStringLiteral("invalid_grant"), QStringLiteral("Unknown device code."));
            FakeDeviceRequest &request = *it;
            if (request.status == QLatin1String("pending") && QDateTime::currentDateTimeUtc() >= request.expiresAt)
                request.status = QStringLiteral("expired");
            if (request.status == QLatin1String("expired"))
                return tokenError(QStringLiteral("expired_token"), QStringLiteral("The code has expired."));
            if (request.status == QLatin1String("denied"))
                return tokenError(QStringLiteral("access_denied"), QStringLiteral("The request was denied."));
            if (request.status == QLatin1String("used"))
                return tokenError(QStringLiteral("token_used"), QStringLiteral("The code was already used."));
            if (request.status != QLatin1String("approved"))
                return tokenError(QStringLiteral("authorization_pending"), QStringLiteral("Waiting for approval."));
            request.status = QStringLiteral("used");
            fakeSignInSession(*b, request.deviceName);
            return FakeReply::json(200, QJsonObject{{QStringLiteral("success"), true},
                                                    {QStringLiteral("token"), b->validToken()},
                                                    {QStringLiteral("token_type"), QStringLiteral("Bearer")},
                                                    {QStringLiteral("user"), b->state<FakeAuthState>().user},
                                                    {QStringLiteral("auth_method"), QStringLiteral("web")},
                                                    {QStringLiteral("expires_in"), 2592000}});
        },
        false);

    backend.route(
        "POST", QStringLiteral("/api/device/cancel/{code}"),
        [b](const FakeRequest &r) {
            auto &state = b->state<FakeDeviceAuthState>();
            ++state.cancels;
            if (state.requests.remove(r.params.value(QStringLiteral("code"))) == 0)
                return FakeReply::failure(404, QStringLiteral("Unknown device code."));
            return FakeReply::json(200, QJsonObject{{QStringLiteral("success"), true}});
        },
        false);

    // The verification page a doctor sees in the browser (for the stand-alone program).
    backend.route(
        "GET", QStringLiteral("/device"),
        [b](const FakeRequest &r) {
            const QString code = r.query.queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded);
            const FakeDeviceRequest *request = byUserCode(*b, code);
            if (!request)
                return page(QStringLiteral("Sign in a device"), QStringLiteral("<p>Unknown or missing code.</p>"));
            const QString form = QStringLiteral("<form method=\"post\" action=\"/device/%1\" style=\"display:inline\">"
                                                "<input type=\"hidden\" name=\"code\" value=\"%2\">"
                                                "<button type=\"submit\">%3</button></form> ");
            return page(QStringLiteral("Sign in a device"),
                        QStringLiteral("<p>Code <b>%1</b> asks to sign in as %2 on <i>%3</i> (%4).</p>")
                                .arg(escaped(request->userCode), escaped(b->state<FakeAuthState>().user.value(QStringLiteral("name")).toString()),
                                     escaped(request->deviceName), escaped(request->status))
                            + form.arg(QStringLiteral("approve"), escaped(request->userCode), QStringLiteral("Approve"))
                            + form.arg(QStringLiteral("deny"), escaped(request->userCode), QStringLiteral("Deny")));
        },
        false);
    backend.route(
        "POST", QStringLiteral("/device/approve"),
        [b](const FakeRequest &r) {
            return page(QStringLiteral("Sign in a device"),
                        approveDeviceRequest(*b, formValue(r, QStringLiteral("code")))
                            ? QStringLiteral("<p>Approved. You can return to the application.</p>")
                            : QStringLiteral("<p>Unknown or no longer pending code.</p>"));
        },
        false);
    backend.route(
        "POST", QStringLiteral("/device/deny"),
        [b](const FakeRequest &r) {
            return page(QStringLiteral("Sign in a device"),
                        denyDeviceRequest(*b, formValue(r, QStringLiteral("code")))
                            ? QStringLiteral("<p>Denied.</p>")
                            : QStringLiteral("<p>Unknown or no longer pending code.</p>"));
        },
        false);
}

bool approveDeviceRequest(FakeBackend &backend, const QString &userCode)
{
    return setStatus(backend, userCode, QStringLiteral("approved"));
}

bool denyDeviceRequest(FakeBackend &backend, const QString &userCode)
{
    return setStatus(backend, userCode, QStringLiteral("denied"));
}

bool expireDeviceRequest(FakeBackend &backend, const QString &userCode)
{
    return setStatus(backend, userCode, QStringLiteral("expired"));
}

} // namespace orvanta::test
