#include "services/print/local_print_client.h"

#include "services/api/reply_guard.h"
#include "services/print/prefs_scope.h"

#include <QCoro/QCoroNetworkReply>
#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QUrl>

#include <stdexcept>

namespace orvanta {

namespace {

const char *const kEnabledKey = "print_local_service_enabled";

// A value of the wrong JSON type: the whole call fails.
struct ShapeError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

std::optional<QString> optText(const QJsonObject &o, const char *key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull())
        return std::nullopt;
    if (!v.isString())
        throw ShapeError(std::string("\"") + key + "\" is not a text");
    return v.toString();
}

std::optional<int> optInt(const QJsonObject &o, const char *key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull())
        return std::nullopt;
    if (!v.isDouble() || v.toDouble() != double(qint64(v.toDouble())))
        throw ShapeError(std::string("\"") + key + "\" is not a whole number");
    return v.toInt();
}

bool isTrue(const QJsonObject &o, const char *key) { return o.value(QLatin1String(key)) == QJsonValue(true); }

QJsonObject asObject(const QJsonValue &v, const char *what)
{
    if (!v.isObject())
        throw ShapeError(std::string(what) + " is not an object");
    return v.toObject();
}

LocalPrinter printerFrom(const QJsonObject &o)
{
    LocalPrinter p;
    p.name = optText(o, "name").value_or(QString());
    p.displayName = optText(o, "displayName").value_or(p.name);
    p.isDefault = isTrue(o, "isDefault") || isTrue(o, "default");
    p.isOnline = isTrue(o, "isOnline") || isTrue(o, "online");
    const QJsonValue caps = o.value(QLatin1String("capabilities"));
    if (!caps.isUndefined() && !caps.isNull()) {
        const QJsonObject c = asObject(caps, "\"capabilities\"");
        LocalPrinterCapabilities out;
        out.color = isTrue(c, "color");
        out.duplex = isTrue(c, "duplex");
        const QJsonValue sizes = c.value(QLatin1String("paperSizes"));
        if (!sizes.isUndefined() && !sizes.isNull()) {
            if (!sizes.isArray())
                throw ShapeError("\"paperSizes\" is not a list");
            for (const QJsonValue &s : sizes.toArray()) {
                if (!s.isString())
                    throw ShapeError("a paper size is not a text");
                out.paperSizes.append(s.toString());
            }
        }
        out.maxCopies = optInt(c, "maxCopies").value_or(999);
        p.capabilities = out;
    }
    return p;
}

PrintJobResponse failed(const QString &message, bool mayStillPrint = false)
{
    PrintJobResponse r;
    r.errorMessage = message;
    r.mayStillPrint = mayStillPrint;
    return r;
}

// The body as text in the character set the answer names, Latin-1 when it names none.
QByteArray utf8Body(const QByteArray &body, const QString &contentType)
{
    static const QRegularExpression charset(QStringLiteral("charset\\s*=\\s*\"?([^\";\\s]+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    const auto match = charset.match(contentType);
    if (!match.hasMatch())
        return QString::fromLatin1(body).toUtf8();
    QStringDecoder decoder(match.captured(1).toLatin1().constData());
    if (!decoder.isValid())
        throw ShapeError("unknown character set");
    return QString(decoder.decode(body)).toUtf8();
}

} // namespace

struct LocalPrintClient::Answer
{
    int status = 0;
    QString reason;
    QJsonObject envelope;
    // Why no answer could be read; empty when one was.
    QString error;
    bool timedOut = false;
};

LocalPrintClient::LocalPrintClient(Deps deps) : _deps(std::move(deps)) {}

bool LocalPrintClient::isEnabledFor(const PrefsScope &scope)
{
    return scope.getBool(QLatin1String(kEnabledKey)).value_or(false);
}

bool LocalPrintClient::setEnabledFor(const PrefsScope &scope, bool on)
{
    return scope.setBool(QLatin1String(kEnabledKey), on);
}

QCoro::Task<LocalPrintClient::Answer> LocalPrintClient::send(QString path, std::optional<QByteArray> body,
                                                             std::chrono::milliseconds timeout)
{
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(_deps.port);
    url.setPath(path);
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply *reply = nullptr;
    if (body) {
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        reply = _deps.network.post(request, *body);
    } else {
        reply = _deps.network.get(request);
    }
    ReplyGuard guard(reply);
    auto tooLarge = std::make_shared<bool>(false);
    const qint64 limit = _deps.maxAnswerBytes;
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [reply, limit, tooLarge](qint64 got, qint64 total) {
                         if (got > limit || total > limit) {
                             *tooLarge = true;
                             reply->abort();
                         }
                     });
    Answer answer;
    const bool finished = co_await qCoro(reply).waitForFinished(timeout);
    if (!finished) {
        // Aborted by the guard as this returns, so the service sees the request end.
        answer.timedOut = true;
        answer.error = QStringLiteral("Operation timed out after %1 ms").arg(timeout.count());
        co_return answer;
    }
    if (*tooLarge) {
        answer.error = QStringLiteral("Answer larger than %1 bytes").arg(limit);
        co_return answer;
    }
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    answer.reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    if (answer.status == 0) {
        answer.error = reply->errorString();
        co_return answer;
    }
    const QByteArray raw = reply->readAll();
    if (raw.size() > limit) {
        answer.error = QStringLiteral("Answer larger than %1 bytes").arg(limit);
        co_return answer;
    }
    try {
        QJsonParseError parseError{};
        const QJsonDocument doc = QJsonDocument::fromJson(
            utf8Body(raw, reply->header(QNetworkRequest::ContentTypeHeader).toString()), &parseError);
        if (doc.isObject())
            answer.envelope = doc.object();
        else
            answer.error = parseError.error != QJsonParseError::NoError ? parseError.errorString()
                                                                        : QStringLiteral("answer is not an object");
    } catch (const ShapeError &e) {
        answer.error = QString::fromUtf8(e.what());
    }
    co_return answer;
}

QCoro::Task<bool> LocalPrintClient::isServiceAvailable()
{
    _verified = false;
    if (!_deps.enabled || !_deps.enabled())
        co_return false;
    const Answer a = co_await send(QStringLiteral("/api/print/health"), std::nullopt, _deps.healthTimeout);
    if (a.status != 200 || !a.error.isEmpty() || a.envelope.value(QLatin1String("success")) != QJsonValue(true))
        co_return false;
    // Only the program we mean: another one on the port never gets a prescription.
    const QJsonValue data = a.envelope.value(QLatin1String("data"));
    _verified = !_deps.serviceName.isEmpty() && data.isObject()
        && data.toObject().value(QLatin1String("service")) == QJsonValue(_deps.serviceName);
    if (!_verified)
        qInfo().noquote() << "LocalPrintClient.isServiceAvailable: the local print service did not name itself";
    co_return _verified;
}

QCoro::Task<QList<LocalPrinter>> LocalPrintClient::listPrinters()
{
    if (!_verified)
        co_return {};
    const Answer a = co_await send(QStringLiteral("/api/print/printers"), std::nullopt, _deps.requestTimeout);
    try {
        if (!a.error.isEmpty())
            throw ShapeError(a.error.toStdString());
        const QJsonValue data = a.envelope.value(QLatin1String("data"));
        if (a.status != 200 || a.envelope.value(QLatin1String("success")) != QJsonValue(true) || data.isNull()
            || data.isUndefined())
            co_return {};
        if (!data.isArray())
            throw ShapeError("\"data\" is not a list");
        QList<LocalPrinter> out;
        for (const QJsonValue &entry : data.toArray())
            out.append(printerFrom(asObject(entry, "a printer")));
        co_return out;
    } catch (const ShapeError &e) {
        qDebug().noquote() << "LocalPrintClient.listPrinters: Error listing printers from the local print service:"
                           << e.what();
    }
    co_return {};
}

QByteArray LocalPrintClient::jobBody(const LocalPrintJob &job)
{
    // Written by hand: the service reads the keys in this order, and QJsonObject sorts them.
    const auto text = [](const QString &s) {
        return QJsonDocument(QJsonArray{s}).toJson(QJsonDocument::Compact).mid(1).chopped(1);
    };
    QByteArray body;
    body += "{\"printerName\":" + text(job.printerName);
    body += ",\"pdfBase64\":\"" + job.pdf.toBase64() + '"';
    body += ",\"copies\":" + QByteArray::number(job.copies);
    body += ",\"paperSize\":" + text(job.paperSize);
    body += ",\"orientation\":" + text(job.orientation);
    body += ",\"colorMode\":" + text(job.colorMode);
    body += ",\"duplex\":false,\"pageRange\":null";
    body += ",\"collate\":" + QByteArray(job.collate ? "true" : "false");
    body += ",\"jobName\":" + text(job.jobName) + '}';
    return body;
}

QCoro::Task<PrintJobResponse> LocalPrintClient::printPdf(LocalPrintJob job)
{
    if (!_verified || !_deps.enabled || !_deps.enabled())
        co_return failed(QStringLiteral("Print service error: the local print service was not confirmed"));
    qInfo().noquote() << "LocalPrintClient.printPdf: sending to the local print service," << job.pdf.size() << "bytes,"
                      << job.copies << "copies";
    const Answer a = co_await send(QStringLiteral("/api/print/jobs"), jobBody(job), _deps.requestTimeout);
    if (a.timedOut)
        co_return failed(QStringLiteral("Print service error: ") + a.error, true);
    if (a.status != 0 && a.status != 200)
        co_return failed(QStringLiteral("HTTP %1: %2").arg(a.status).arg(a.reason));
    if (!a.error.isEmpty())
        co_return failed(QStringLiteral("Print service error: ") + a.error);
    const QJsonValue data = a.envelope.value(QLatin1String("data"));
    if (a.envelope.value(QLatin1String("success")) != QJsonValue(true) || data.isNull() || data.isUndefined()) {
        const QJsonValue error = a.envelope.value(QLatin1String("error"));
        co_return failed(error.isString() ? error.toString() : QStringLiteral("Unknown error"));
    }
    try {
        const QJsonObject record = asObject(data, "\"data\"");
        PrintJobResponse r;
        r.jobId = optText(record, "jobId");
        r.status = optText(record, "status");
        r.printerName = optText(record, "printerName");
        r.pagesPrinted = optInt(record, "pagesPrinted");
        r.totalPages = optInt(record, "totalPages");
        r.errorMessage = optText(record, "errorMessage");
        r.success = r.status == QStringLiteral("COMPLETED");
        // Queued or still running: the service holds the job and may print it later.
        r.mayStillPrint = !r.success;
        co_return r;
    } catch (const ShapeError &e) {
        co_return failed(QStringLiteral("Print service error: ") + QString::fromUtf8(e.what()));
    }
}

} // namespace orvanta
