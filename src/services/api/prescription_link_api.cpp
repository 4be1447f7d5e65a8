#include "services/api/prescription_link_api.h"

#include "services/api/api_request.h"
#include "services/api/api_service.h"
#include "services/config/env_config.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>

#include <functional>
#include <stdexcept>

namespace orvanta {

namespace {

const QByteArray kJson = "application/json";

// A list whose elements must all be objects; throws otherwise (the callers' "fail" path).
QList<QJsonObject> objectList(const QJsonArray &array)
{
    QList<QJsonObject> out;
    out.reserve(array.size());
    for (const QJsonValue &v : array) {
        if (!v.isObject())
            throw std::runtime_error("list element is not a JSON object");
        out.append(v.toObject());
    }
    return out;
}

QStringList linkedNumbers(const QJsonValue &data)
{
    QStringList out;
    const QJsonValue list = data.toObject().value(QStringLiteral("linked_rx_numbers"));
    if (!data.isObject() || !list.isArray())
        return out;
    for (const QJsonValue &v : list.toArray()) {
        const QString text = (v.isString() ? v.toString() : v.isNull() ? QString() : v.toVariant().toString()).trimmed();
        if (!text.isEmpty())
            out.append(text);
    }
    return out;
}

template<typename T>
QCoro::Task<RxLinkResult<T>> linkCall(ApiService *api, QString op, QString errorPrefix, int appointmentId,
                                      QString number, QByteArray method, QString urlSuffix, bool withBody,
                                      std::function<T(const QJsonValue &)> decode)
{
    if (!LinkedRx::isValidRxNumber(number))
        co_return RxLinkResult<T>::failure(RxLinkError::invalidFormat);
    const std::optional<QString> token = co_await api->getToken();
    if (!token || token->isEmpty())
        co_return RxLinkResult<T>::failure(RxLinkError::unauthorised);

    ApiRequest request;
    request.method = method;
    request.url = QUrl(PrescriptionLinkApi::linkBaseUrl(appointmentId) + urlSuffix);
    request.bearer = token;
    request.headers = {{"Accept", kJson}};
    if (withBody) {
        request.headers.append({"Content-Type", kJson});
        request.body = QJsonDocument(QJsonObject{{QStringLiteral("rx_number"), number}}).toJson(QJsonDocument::Compact);
    }
    const ApiRawReply reply = co_await sendApiRequest(std::move(request));
    if (!reply.answered()) {
        qWarning().noquote() << errorPrefix + reply.errorString;
        co_return RxLinkResult<T>::failure(RxLinkError::network);
    }
    qInfo().noquote() << op + number << "appointment" << appointmentId << "status" << reply.status;

    const std::optional<QJsonValue> json = reply.json();
    const QJsonObject body = json && json->isObject() ? json->toObject() : QJsonObject();
    if (reply.status >= 200 && reply.status <= 299 && body.value(QStringLiteral("success")).toBool(false))
        co_return RxLinkResult<T>::ok(decode(body.value(QStringLiteral("data"))));
    const QJsonValue code = body.value(QStringLiteral("error_code"));
    const std::optional<QString> codeText =
        code.isUndefined() || code.isNull() ? std::nullopt : std::optional<QString>(code.toVariant().toString());
    co_return RxLinkResult<T>::failure(rxLinkErrorFromCode(codeText, reply.status));
}

} // namespace

QString PrescriptionLinkApi::linkBaseUrl(int appointmentId)
{
    return EnvConfig::apiV1BaseUrl() + QStringLiteral("/appointments/") + QString::number(appointmentId) +
           QStringLiteral("/prescriptions");
}

QCoro::Task<QList<QJsonObject>> PrescriptionLinkApi::getPrescriptionHistory(QString patientId)
{
    try {
        const std::optional<QString> token = co_await _deps.api.getToken();
        if (!token || token->isEmpty())
            co_return QList<QJsonObject>{};
        const std::optional<QString> segment = apiPathSegment(patientId);
        if (!segment) {
            qDebug().noquote() << "PrescriptionLinkApi.getPrescriptionHistory: unusable patient id";
            co_return QList<QJsonObject>{};
        }
        ApiRequest request;
        request.url = QUrl(ApiService::rxBaseUrl() + QStringLiteral("/patients/") + *segment);
        request.bearer = token;
        request.headers = {{"Accept", kJson}};
        const ApiRawReply reply = co_await sendApiRequest(std::move(request));
        if (!reply.answered())
            throw std::runtime_error(reply.errorString.toStdString());
        qInfo().noquote() << "📋 Prescription history for patient" << patientId << "status" << reply.status;
        const QJsonObject body = reply.json().value_or(QJsonValue()).toObject();
        const QJsonValue data = body.value(QStringLiteral("data"));
        const QJsonValue list = data.toObject().value(QStringLiteral("prescriptions"));
        if (reply.status != 200 || !body.value(QStringLiteral("success")).toBool(false) || !list.isArray())
            co_return QList<QJsonObject>{};
        QList<QJsonObject> out = objectList(list.toArray());
        qInfo().noquote() << QStringLiteral("✅ Found %1 prescriptions").arg(out.size());
        co_return out;
    } catch (const std::exception &e) {
        qWarning().noquote() << "Error fetching prescription history: " << e.what();
        co_return QList<QJsonObject>{};
    }
}

QCoro::Task<QList<QJsonObject>> PrescriptionLinkApi::getAppointmentLinkedPrescriptions(int appointmentId)
{
    try {
        const std::optional<QString> token = co_await _deps.api.getToken();
        if (!token || token->isEmpty())
            co_return QList<QJsonObject>{};
        ApiRequest request;
        request.url = QUrl(linkBaseUrl(appointmentId));
        request.bearer = token;
        request.headers = {{"Accept", kJson}};
        const ApiRawReply reply = co_await sendApiRequest(std::move(request));
        if (!reply.answered())
            throw std::runtime_error(reply.errorString.toStdString());
        qInfo().noquote() << "📅 Linked prescriptions of appointment" << appointmentId << "status" << reply.status;
        const QJsonObject body = reply.json().value_or(QJsonValue()).toObject();
        const QJsonValue list = body.value(QStringLiteral("data"));
        if (reply.status != 200 || !body.value(QStringLiteral("success")).toBool(false) || !list.isArray())
            co_return QList<QJsonObject>{};
        co_return objectList(list.toArray());
    } catch (const std::exception &e) {
        qWarning().noquote() << "Error fetching appointment linked prescriptions: " << e.what();
        co_return QList<QJsonObject>{};
    }
}

QCoro::Task<std::optional<QJsonObject>> PrescriptionLinkApi::getPatientByPrescriptionUuid(QString rxNumber)
{
    try {
        const std::optional<QString> token = co_await _deps.api.getToken();
        if (!token || token->isEmpty())
            co_return std::nullopt;
        ApiRequest search;
        search.url = QUrl(ApiService::rxBaseUrl() + QStringLiteral("/patients?search=") +
                          QString::fromLatin1(QUrl::toPercentEncoding(rxNumber)) + QStringLiteral("&per_page=1"));
        search.bearer = token;
        search.headers = {{"Accept", kJson}};
        const ApiRawReply found = co_await sendApiRequest(std::move(search));
        if (!found.answered())
            throw std::runtime_error(found.errorString.toStdString());
        qInfo().noquote() << "👤 Searching patient by Rx# " + rxNumber + ": " << found.status;
        if (found.status != 200)
            co_return std::nullopt;

        const QJsonValue data = found.json().value_or(QJsonValue()).toObject().value(QStringLiteral("data"));
        const QJsonArray rows = data.isArray() ? data.toArray() : data.toObject().value(QStringLiteral("data")).toArray();
        if (rows.isEmpty())
            co_return std::nullopt;
        const QJsonObject row = rows.first().toObject();
        const QJsonValue idValue = row.value(QStringLiteral("id"));
        const QString id = idValue.isDouble() ? QString::number(idValue.toInteger()) : idValue.toVariant().toString();
        const std::optional<QString> segment = apiPathSegment(id);
        if (id.isEmpty() || !segment)
            co_return std::nullopt;

        ApiRequest detail;
        detail.url = QUrl(ApiService::rxBaseUrl() + QStringLiteral("/patients/") + *segment);
        detail.bearer = token;
        detail.headers = {{"Accept", kJson}};
        const ApiRawReply full = co_await sendApiRequest(std::move(detail));
        if (full.status == 200) {
            const std::optional<QJsonValue> json = full.json();
            if (!json)
                throw std::runtime_error(full.jsonError().toStdString());
            const QJsonObject body = json->toObject();
            const QJsonValue patient = body.value(QStringLiteral("data"));
            if (body.value(QStringLiteral("success")).toBool(false) && !patient.isUndefined() && !patient.isNull()) {
                if (!patient.isObject())
                    throw std::runtime_error("patient data is not a JSON object");
                co_return patient.toObject();
            }
        }
        co_return row;
    } catch (const std::exception &e) {
        qWarning().noquote() << "Error resolving patient by prescription number: " << e.what();
        co_return std::nullopt;
    }
}

QCoro::Task<RxLinkResult<LinkedRx>> PrescriptionLinkApi::validatePrescriptionForAppointment(int appointmentId,
                                                                                            QString rxNumber)
{
    const QString number = rxNumber.trimmed();
    auto decode = [number](const QJsonValue &data) {
        if (data.isObject()) {
            if (auto preview = LinkedRx::fromMap(data.toObject().toVariantMap()))
                return *preview;
        }
        return LinkedRx::fromNumber(number);
    };
    co_return co_await linkCall<LinkedRx>(
        &_deps.api, QStringLiteral("📅 Validate Rx "), QStringLiteral("Error validating prescription for appointment: "),
        appointmentId, number, "GET", QStringLiteral("/validate/") + number, false, decode);
}

QCoro::Task<RxLinkResult<QStringList>> PrescriptionLinkApi::linkPrescriptionToAppointment(int appointmentId,
                                                                                          QString rxNumber)
{
    const QString number = rxNumber.trimmed();
    co_return co_await linkCall<QStringList>(&_deps.api, QStringLiteral("📅 Link Rx "),
                                             QStringLiteral("Error linking prescription to appointment: "),
                                             appointmentId, number, "POST", QString(), true, &linkedNumbers);
}

QCoro::Task<RxLinkResult<QStringList>> PrescriptionLinkApi::unlinkPrescriptionFromAppointment(int appointmentId,
                                                                                              QString rxNumber)
{
    const QString number = rxNumber.trimmed();
    co_return co_await linkCall<QStringList>(
        &_deps.api, QStringLiteral("📅 Unlink Rx "), QStringLiteral("Error unlinking prescription from appointment: "),
        appointmentId, number, "DELETE", QStringLiteral("/") + number, false, &linkedNumbers);
}

} // namespace orvanta
