#include "services/patient/patient_service.h"

#include "services/api/api_service.h"
#include "services/database/patient_database_service.h"
#include "services/database/store_deps.h"
#include "services/sync/online_mode_service.h"
#include "utils/patient_age_parser.h"
#include "utils/patient_id.h"

#include <QJsonArray>

namespace orvanta {

namespace {

void insertText(QJsonObject &body, const char *key, const std::optional<QString> &value)
{
    if (value && !value->isEmpty())
        body.insert(QLatin1String(key), *value);
}

// The record's value, or null for none: an update says what the record holds.
void putText(QJsonObject &body, const char *key, const std::optional<QString> &value)
{
    body.insert(QLatin1String(key), value && !value->isEmpty() ? QJsonValue(*value) : QJsonValue(QJsonValue::Null));
}

QCoro::Task<void> dropTokenOn401(ApiService *api, int status)
{
    if (status != 401)
        co_return;
    qWarning().noquote() << "PatientService: backend answered 401 — signed-in token dropped";
    // The REST client has told the sign-in state already; the dead token goes too.
    co_await api->clearToken();
}

// The offline patient's fields, as the store takes them.
PatientDatabaseService::OfflinePatientInput offlineInputOf(const PatientService::CreateInput &input)
{
    PatientDatabaseService::OfflinePatientInput o;
    o.name = input.name;
    o.phone = input.phone;
    if (input.age)
        o.age = QString::number(*input.age);
    o.gender = input.gender;
    o.bloodGroup = input.bloodGroup;
    o.address = input.address;
    o.email = input.email;
    o.occupation = input.occupation;
    o.referredBy = input.referredBy;
    if (input.ageYears)
        o.ageYears = *input.ageYears;
    if (input.ageMonths)
        o.ageMonths = *input.ageMonths;
    if (input.ageDays)
        o.ageDays = *input.ageDays;
    return o;
}

QList<QJsonObject> objectsOf(const QJsonValue &v)
{
    QList<QJsonObject> out;
    for (const QJsonValue &e : v.toArray())
        if (e.isObject())
            out.append(e.toObject());
    return out;
}

} // namespace

QCoro::Task<std::optional<QJsonObject>> PatientService::offlineFallback(CreateInput input)
{
    auto create = _deps.patients.createLocalOfflinePatient(offlineInputOf(input));
    co_return co_await create;
}

QString PatientService::rxBaseUrl()
{
    return ApiService::rxBaseUrl();
}

QCoro::Task<std::optional<QJsonObject>> PatientService::createPatient(CreateInput input)
{
    try {
        if (input.allowOfflineFallback && !_deps.onlineMode.isOnline())
            co_return co_await offlineFallback(input);
        const auto token = co_await _deps.api.getToken();
        if (!token || token->isEmpty()) {
            if (input.allowOfflineFallback)
                co_return co_await offlineFallback(input);
            co_return std::nullopt;
        }
        QJsonObject body;
        body.insert(QStringLiteral("name"), input.name);
        insertText(body, "phone", input.phone);
        insertText(body, "gender", input.gender);
        insertText(body, "blood_group", input.bloodGroup);
        insertText(body, "address", input.address);
        insertText(body, "email", input.email);
        insertText(body, "occupation", input.occupation);
        insertText(body, "referred_by", input.referredBy);
        if (input.age)
            body.insert(QStringLiteral("age"), *input.age);
        if (input.ageYears)
            body.insert(QStringLiteral("age_years"), *input.ageYears);
        if (input.ageMonths)
            body.insert(QStringLiteral("age_months"), *input.ageMonths);
        if (input.ageDays)
            body.insert(QStringLiteral("age_days"), *input.ageDays);
        body.insert(QStringLiteral("force_new"), input.forceNew);
        insertText(body, "local_id", input.localId);

        auto call = _deps.api.post(rxBaseUrl() + QStringLiteral("/patients"), body, input.idempotencyKey);
        const ApiResponse r = co_await call;
        co_await dropTokenOn401(&_deps.api, r.statusCode);
        if ((r.statusCode == 200 || r.statusCode == 201) && r.data && r.data->isObject())
            co_return r.data->toObject();
        if (input.allowOfflineFallback && (r.statusCode == 0 || r.statusCode >= 500))
            co_return co_await offlineFallback(input);
        qDebug().noquote() << "PatientService.createPatient: backend answered" << r.statusCode;
        co_return std::nullopt;
    } catch (const std::exception &e) {
        qWarning().noquote() << "PatientService.createPatient failed:" << e.what();
    }
    co_return std::nullopt;
}

QCoro::Task<bool> PatientService::updatePatient(QString id, UpdateInput input)
{
    try {
        const auto token = co_await _deps.api.getToken();
        const QUrl url(rxBaseUrl() + QStringLiteral("/patients/") + QString::fromLatin1(QUrl::toPercentEncoding(id)));
        if (!token || token->isEmpty() || !ApiService::mayCarryToken(url))
            co_return false;

        QJsonObject body;
        insertText(body, "name", input.name);
        putText(body, "phone", input.phone);
        putText(body, "gender", input.gender);
        putText(body, "blood_group", input.bloodGroup);
        putText(body, "address", input.address);
        putText(body, "email", input.email);
        putText(body, "occupation", input.occupation);
        putText(body, "referred_by", input.referredBy);
        if (input.height)
            body.insert(QStringLiteral("height"), *input.height);
        if (input.weight)
            body.insert(QStringLiteral("weight"), *input.weight);
        if (input.ageYears || input.ageMonths || input.ageDays) {
            body.insert(QStringLiteral("age_years"), input.ageYears.value_or(0));
            body.insert(QStringLiteral("age_months"), input.ageMonths.value_or(0));
            body.insert(QStringLiteral("age_days"), input.ageDays.value_or(0));
            body.insert(QStringLiteral("age"), input.ageYears.value_or(0));
        } else if (input.age && !input.age->trimmed().isEmpty()) {
            const ParsedPatientAge parsed = PatientAgeParser::parse(*input.age);
            if (!parsed.isEmpty()) {
                body.insert(QStringLiteral("age_years"), parsed.years());
                body.insert(QStringLiteral("age_months"), parsed.months());
                body.insert(QStringLiteral("age_days"), parsed.days());
                body.insert(QStringLiteral("age"), parsed.years());
            }
        }

        auto call = _deps.api.put(url.toString(), body);
        const ApiResponse r = co_await call;
        const int status = r.statusCode;
        co_await dropTokenOn401(&_deps.api, status);
        if (status != 200) {
            qDebug().noquote() << "PatientService.updatePatient: backend answered" << status;
            co_return false;
        }
        const QJsonObject answer = r.data && r.data->isObject() ? r.data->toObject() : QJsonObject();
        co_return answer.value(QStringLiteral("success")).toBool(false);
    } catch (const std::exception &e) {
        qWarning().noquote() << "PatientService.updatePatient failed:" << e.what();
    }
    co_return false;
}

QCoro::Task<PatientLookup> PatientService::getPatient(QString id, QString displayId)
{
    PatientLookup out;
    out.outcome = PatientLookup::Outcome::notFound;
    const QString pid = displayId.trimmed();
    if (!PatientId::isPidLike(pid))
        co_return out;
    const QMap<QString, QString> query{{QStringLiteral("search"), PatientId::canonical(pid)}};
    auto call = _deps.api.get(rxBaseUrl() + QStringLiteral("/patients"), query);
    const ApiResponse r = co_await call;
    co_await dropTokenOn401(&_deps.api, r.statusCode);
    if (r.statusCode != 200 || !r.data) {
        out.outcome = PatientLookup::Outcome::failed;
        out.error = r.statusCode == 0 ? r.error.value_or(QStringLiteral("no answer"))
                                      : QStringLiteral("Server returned %1").arg(r.statusCode);
        co_return out;
    }
    const QJsonArray results = r.data->isArray() ? r.data->toArray() : r.payload().toArray();
    for (const QJsonValue &v : results) {
        const QJsonObject candidate = v.toObject();
        const QJsonValue cid = candidate.value(QStringLiteral("id"));
        const QString text = cid.isDouble() ? QString::number(cid.toInteger()) : cid.toString();
        if (!text.isEmpty() && text == id.trimmed()) {
            out.outcome = PatientLookup::Outcome::found;
            out.patient = candidate;
            break;
        }
    }
    co_return out;
}

QCoro::Task<PatientDeltaResult> PatientService::getPatientsSince(QDateTime since, std::optional<QString> cursor)
{
    PatientDeltaResult out;
    try {
        const auto token = co_await _deps.api.getToken();
        if (!token || token->isEmpty())
            co_return out;
        const QString updatedAfter = since.toUTC().toString(Qt::ISODate);
        for (int page = 1; page <= 20; ++page) {
            QMap<QString, QString> query{{QStringLiteral("per_page"), QStringLiteral("100")},
                                         {QStringLiteral("page"), QString::number(page)},
                                         {QStringLiteral("updated_after"), updatedAfter}};
            if (cursor && !cursor->isEmpty())
                query.insert(QStringLiteral("sync_cursor"), *cursor);
            auto call = _deps.api.get(rxBaseUrl() + QStringLiteral("/patients"), query);
            const ApiResponse r = co_await call;
            co_await dropTokenOn401(&_deps.api, r.statusCode);
            if (r.statusCode == 400 || r.statusCode == 422) {
                PatientDeltaResult fallback;
                fallback.patients = co_await getLatest100Patients(false);
                co_return fallback;
            }
            if (r.statusCode != 200 || !r.data || !r.data->isObject())
                break;
            const QJsonObject envelope = r.data->toObject();
            const QList<QJsonObject> patients = objectsOf(envelope.value(QStringLiteral("data")));
            out.patients += patients;
            const QJsonObject meta = envelope.value(QStringLiteral("meta")).toObject();
            const QString pageCursor = meta.value(QStringLiteral("sync_cursor")).toString();
            if (!pageCursor.isEmpty())
                out.cursor = pageCursor;
            const QJsonValue lastPage = meta.value(QStringLiteral("last_page"));
            if (patients.size() < 100 || !lastPage.isDouble() || page >= lastPage.toInt())
                break;
        }
    } catch (const std::exception &e) {
        qWarning().noquote() << "PatientService.getPatientsSince failed:" << e.what();
        co_return PatientDeltaResult{};
    }
    co_return out;
}

QCoro::Task<QList<QJsonObject>> PatientService::getLatest100Patients(bool saveLocally)
{
    try {
        const QMap<QString, QString> query{{QStringLiteral("per_page"), QStringLiteral("100")},
                                           {QStringLiteral("page"), QStringLiteral("1")},
                                           {QStringLiteral("order_by"), QStringLiteral("updated_at")},
                                           {QStringLiteral("order"), QStringLiteral("desc")}};
        auto call = _deps.api.get(rxBaseUrl() + QStringLiteral("/patients"), query);
        const ApiResponse r = co_await call;
        co_await dropTokenOn401(&_deps.api, r.statusCode);
        if (r.statusCode == 200 && r.envelopeSucceeded(true) && r.payload().isArray()) {
            QList<QJsonObject> patients = objectsOf(r.payload());
            if (saveLocally)
                database_detail::startLogged(_deps.patients.savePatients(patients),
                                             QStringLiteral("PatientService.getLatest100Patients: local save failed:"));
            co_return patients;
        }
    } catch (const std::exception &e) {
        qWarning().noquote() << "PatientService.getLatest100Patients failed:" << e.what();
    }
    QList<QJsonObject> local;
    try {
        for (const auto &p : _deps.patients.getAllPatients()) {
            if (local.size() >= 100)
                break;
            local.append(p->toMap());
        }
    } catch (const std::exception &e) {
        qWarning().noquote() << "PatientService.getLatest100Patients: no local patients:" << e.what();
    }
    co_return local;
}

} // namespace orvanta
