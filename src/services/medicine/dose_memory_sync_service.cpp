#include "services/medicine/dose_memory_sync_service.h"

#include "models/auth/cached_credentials.h"
#include "models/medicine/medicine_form_helpers.h"
#include "services/api/api_service.h"
#include "services/config/preferences.h"
#include "services/medicine/derived_dose_store.h"
#include "services/medicine/dose_memory_service.h"
#include "services/medicine/medicine_dose_lookup.h"
#include "services/medicine/medicine_history_store.h"
#include "utils/error_text.h"

#include <QDebug>
#include <QSet>

#include <exception>

namespace orvanta {

namespace {

using Kind = hoardex::HoardexValue::Kind;

struct FlagGuard
{
    bool &flag;
    explicit FlagGuard(bool &f) : flag(f) { flag = true; }
    ~FlagGuard() { flag = false; }
};

QString utcText(const QDateTime &t) { return t.toUTC().toString(Qt::ISODateWithMs); }

QString textOrEmpty(const QJsonValue &v)
{
    if (v.isUndefined() || v.isNull())
        return {};
    if (!v.isString())
        throw std::runtime_error("a text field holds another kind");
    return v.toString();
}

std::optional<QDateTime> parseDate(const QJsonValue &v)
{
    if (!v.isString())
        return std::nullopt;
    const QDateTime t = QDateTime::fromString(v.toString(), Qt::ISODateWithMs);
    return t.isValid() ? std::optional(t) : std::nullopt;
}

QJsonObject uploadRow(const DoseMemory &d, const QString &syncKey)
{
    QString dosage = d.dosage.trimmed();
    if (dosage.isEmpty() || DoseMemory::isDurationOnlyFragment(dosage)) {
        const QString formatted = DoseMemory::formatScheduleDataForDisplay(d.scheduleData, d.formType);
        if (!formatted.isEmpty())
            dosage = formatted;
    }
    QJsonObject memory{{"dosage", dosage},
                       {"advice", d.advice},
                       {"source", DoseMemory::kSourceDoctor},
                       {"saved_at", utcText(d.savedAt)}};
    if (!d.scheduleData.isEmpty()) {
        QJsonArray schedules;
        for (const QJsonObject &s : d.scheduleData)
            schedules.append(s);
        memory.insert("schedule_data", schedules);
    }
    return QJsonObject{{"medicine_key", syncKey},
                       {"medicine_name", MedicineFormHelpers::stripFormPrefix(d.medicineName.trimmed())},
                       {"dosage_form", d.formType},
                       {"usage_count", d.usageCount},
                       {"last_used", utcText(d.savedAt)},
                       {"dose_memory", memory}};
}

} // namespace

QString DoseMemorySyncService::url() const
{
    return (_deps.baseUrl ? _deps.baseUrl() : QString()) + QStringLiteral("/api/rx/medicine-usage");
}

QCoro::Task<QJsonArray> DoseMemorySyncService::collectManualDefaults()
{
    auto reading = _deps.doses.entries();
    const auto entries = co_await reading;
    QJsonArray rows;
    QSet<QString> seen;
    for (const auto &[key, value] : entries) {
        if (value.kind() != Kind::List)
            continue;
        for (const hoardex::HoardexValue &item : value.toList().items) {
            if (item.kind() != Kind::Map)
                continue;
            std::optional<DoseMemory> d;
            try {
                d = DoseMemory::fromMap(CachedCredentialsAdapter::toJson(item).toObject(), _deps.store.now());
            } catch (const std::exception &) {
                continue; // a damaged entry is not uploaded; the dose memory reports it on use
            }
            const QString syncKey = MedicineDoseLookup::syncKey(d->formType, d->medicineName);
            if (!d->isDefault || d->isDerived() || syncKey.isEmpty() || seen.contains(syncKey))
                continue;
            seen.insert(syncKey);
            rows.append(uploadRow(*d, syncKey));
            break;
        }
    }
    co_return rows;
}

QCoro::Task<void> DoseMemorySyncService::uploadDefaults()
{
    if (_uploading)
        co_return;
    FlagGuard guard(_uploading);
    const auto doctor = _deps.store.doctor();
    if (!doctor)
        co_return;
    std::exception_ptr failure;
    try {
        auto run = upload(*doctor);
        co_await run;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        qWarning().noquote() << "DoseMemorySyncService.upload: " + errorText(failure);
}

QCoro::Task<void> DoseMemorySyncService::upload(QString doctorId)
{
    auto fetchToken = _deps.api.getToken();
    const auto token = co_await fetchToken;
    if (!token || !stillSignedIn(doctorId))
        co_return;
    auto collecting = collectManualDefaults();
    const QJsonArray rows = co_await collecting;
    for (qsizetype start = 0; start < rows.size(); start += kUploadBatch) {
        if (!stillSignedIn(doctorId)) {
            qWarning().noquote() << "DoseMemorySyncService.upload: the doctor changed; upload stopped";
            co_return;
        }
        QJsonArray batch;
        for (qsizetype i = start; i < std::min(rows.size(), start + kUploadBatch); ++i)
            batch.append(rows.at(i));
        auto posting = _deps.api.post(url() + QStringLiteral("/sync"), QJsonObject{{"usage_data", batch}});
        const ApiResponse response = co_await posting;
        if (!response.isHttpSuccess() || !response.data) {
            qWarning().noquote() << "DoseMemorySyncService.upload: failed: " + response.error.value_or(QString());
            co_return;
        }
        if (!response.envelopeSucceeded())
            co_return;
    }
    if (!rows.isEmpty())
        qInfo().noquote() << QStringLiteral("DoseMemorySyncService.upload: uploaded %1 default(s)").arg(rows.size());
}

QCoro::Task<void> DoseMemorySyncService::downloadDefaults()
{
    if (_downloading)
        co_return;
    FlagGuard guard(_downloading);
    const auto doctor = _deps.store.doctor();
    if (!doctor)
        co_return;
    std::exception_ptr failure;
    try {
        auto run = download(*doctor);
        co_await run;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        qWarning().noquote() << "DoseMemorySyncService.download: " + errorText(failure);
}

QCoro::Task<void> DoseMemorySyncService::download(QString doctorId)
{
    auto fetchToken = _deps.api.getToken();
    const auto token = co_await fetchToken;
    if (!token || !stillSignedIn(doctorId))
        co_return;
    const QString cursorKey = MedicineStoreDeps::prefKey(doctorId, kLastSyncKey);
    const QDateTime cursor
        = QDateTime::fromString(_deps.prefs().getString(cursorKey).value_or(QString()), Qt::ISODateWithMs);

    QList<QJsonObject> rows;
    std::optional<QString> serverTime;
    for (int pageIndex = 0;; ++pageIndex) {
        QMap<QString, QString> query{{"limit", QString::number(kPageSize)},
                                     {"offset", QString::number(kPageSize * pageIndex)}};
        if (cursor.isValid())
            query.insert("updated_since", utcText(cursor));
        if (!stillSignedIn(doctorId))
            co_return;
        auto getting = _deps.api.get(url(), query);
        const ApiResponse response = co_await getting;
        if (!response.isHttpSuccess() || !response.data) {
            qWarning().noquote() << "DoseMemorySyncService.download: failed: " + response.error.value_or(QString());
            co_return;
        }
        if (!response.envelopeSucceeded())
            co_return;
        const QJsonObject body = response.data->toObject();
        const QJsonValue data = body.value("data");
        const QJsonValue meta = body.value("meta");
        if ((!data.isUndefined() && !data.isNull() && !data.isArray())
            || (!meta.isUndefined() && !meta.isNull() && !meta.isObject())) {
            qWarning().noquote() << "DoseMemorySyncService.download: a page of the wrong shape; nothing applied";
            co_return;
        }
        const QJsonArray items = data.toArray();
        for (const QJsonValue &item : items)
            if (item.isObject())
                rows.append(item.toObject());
        const QJsonValue time = meta.toObject().value("server_time");
        if (time.isString() && !time.toString().isEmpty())
            serverTime = time.toString();
        if (meta.toObject().value("has_more") != QJsonValue(true) || items.isEmpty())
            break;
    }
    if (!stillSignedIn(doctorId))
        co_return;

    auto merging = _deps.history.merge(rows);
    co_await merging;
    QList<DoseMemory> derived;
    QStringList released;
    for (const QJsonObject &row : rows) {
        const auto d = toDoseMemory(row, _deps.store.now());
        if (d && d->isDerived())
            derived.append(*d);
        const QJsonValue memory = row.value("dose_memory");
        const QJsonValue source = memory.toObject().value("source");
        const bool derivedDefault
            = memory.isObject() && (source.isUndefined() || source.isNull() || source == QJsonValue("derived"));
        if (!derivedDefault && row.value("medicine_name").isString()
            && !row.value("medicine_name").toString().isEmpty())
            released.append(row.value("medicine_name").toString());
    }
    auto storing = _deps.derived.merge(derived);
    const int applied = co_await storing;
    auto removing = _deps.derived.removeByNames(released);
    co_await removing;
    // Only a time the server reported moves the cursor: a skewed device clock would skip rows.
    if (serverTime)
        _deps.prefs().setString(cursorKey, *serverTime);
    qInfo().noquote()
        << QStringLiteral("DoseMemorySyncService.download: %1 fetched, %2 applied").arg(rows.size()).arg(applied);
}

std::optional<DoseMemory> DoseMemorySyncService::toDoseMemory(const QJsonObject &row, const QDateTime &now)
{
    try {
        const QJsonValue memoryValue = row.value("dose_memory");
        if (!memoryValue.isObject() || memoryValue.toObject().isEmpty())
            return std::nullopt;
        const QJsonObject memory = memoryValue.toObject();
        DoseMemory d;
        d.medicineName = textOrEmpty(row.value("medicine_name")).trimmed();
        d.formType = textOrEmpty(row.value("dosage_form")).trimmed();
        if (d.medicineName.isEmpty())
            return std::nullopt;
        d.dosage = textOrEmpty(memory.value("dosage")).trimmed();
        d.advice = textOrEmpty(memory.value("advice")).trimmed();
        for (const QJsonValue &s : memory.value("schedule_data").toArray())
            if (s.isObject())
                d.scheduleData.append(s.toObject());
        if (d.dosage.isEmpty() && d.advice.isEmpty() && d.scheduleData.isEmpty())
            return std::nullopt;
        d.medicineId = MedicineDoseLookup::medicineId(d.formType, d.medicineName);
        if (d.medicineId.isEmpty())
            return std::nullopt;
        d.savedAt = parseDate(memory.value("derived_at")).value_or(parseDate(row.value("updated_at")).value_or(now));
        d.isDefault = true;
        const QJsonValue uses = row.value("usage_count");
        d.usageCount = uses.isDouble() ? int(uses.toDouble()) : 0;
        const QJsonValue source = memory.value("source");
        d.source = source.isUndefined() || source.isNull() ? DoseMemory::kSourceDerived : textOrEmpty(source);
        return d;
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

QCoro::Task<void> DoseMemorySyncService::syncOnStartup()
{
    auto up = uploadDefaults();
    co_await up;
    auto down = downloadDefaults();
    co_await down;
}

QCoro::Task<void> DoseMemorySyncService::clearAllOnLogout()
{
    if (const auto doctor = _deps.store.doctor())
        _deps.prefs().remove(MedicineStoreDeps::prefKey(*doctor, kLastSyncKey));
    co_return;
}

} // namespace orvanta
