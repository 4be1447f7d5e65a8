#include "services/medicine/custom_medicine_sync_service.h"

#include "services/api/api_service.h"
#include "services/config/preferences.h"
#include "services/medicine/custom_medicine_service.h"
#include "utils/error_text.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>

#include <exception>

namespace orvanta {

namespace {

constexpr int kMaxKeyBytes = 255;

// Clears a flag on every way out of a run.
struct FlagGuard
{
    bool &flag;
    explicit FlagGuard(bool &f) : flag(f) { flag = true; }
    ~FlagGuard() { flag = false; }
};

QString textOf(const QJsonValue &v)
{
    return v.isString() ? v.toString() : (v.isDouble() ? QString::number(qint64(v.toDouble())) : QString());
}

// A text member of an item: absent gives empty; another kind makes the item unusable.
QString itemText(const QJsonObject &o, const char *key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull())
        return {};
    if (!v.isString())
        throw std::runtime_error(std::string("\"") + key + "\" is not text");
    return v.toString();
}

} // namespace

bool CustomMedicineSyncService::stillSignedIn(const QString &doctorId) const
{
    return _deps.store.doctor() == doctorId;
}

QString CustomMedicineSyncService::url() const
{
    return (_deps.baseUrl ? _deps.baseUrl() : QString()) + QStringLiteral("/api/rx/custom-medicines");
}

QHash<QString, QString> CustomMedicineSyncService::loadServerIdMap(const QString &doctorId) const
{
    QHash<QString, QString> map;
    const auto text = _deps.prefs().getString(MedicineStoreDeps::prefKey(doctorId, kServerIdMapKey));
    if (!text || text->isEmpty())
        return map;
    const QJsonDocument doc = QJsonDocument::fromJson(text->toUtf8());
    if (!doc.isObject())
        return map;
    const QJsonObject o = doc.object();
    for (auto it = o.begin(); it != o.end(); ++it)
        map.insert(it.key(), textOf(it.value()));
    return map;
}

void CustomMedicineSyncService::storeServerIdMap(const QString &doctorId, const QHash<QString, QString> &map) const
{
    QJsonObject o;
    for (auto it = map.begin(); it != map.end(); ++it)
        o.insert(it.key(), it.value());
    _deps.prefs().setString(MedicineStoreDeps::prefKey(doctorId, kServerIdMapKey),
                            QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)));
}

QCoro::Task<void> CustomMedicineSyncService::syncOnStartup()
{
    auto up = uploadCustomMedicines();
    co_await up;
    auto down = downloadCustomMedicines();
    co_await down;
}

QCoro::Task<void> CustomMedicineSyncService::uploadCustomMedicines()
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
        qWarning().noquote() << "CustomMedicineSyncService.upload: " + errorText(failure);
}

QCoro::Task<void> CustomMedicineSyncService::upload(QString doctorId)
{
    auto fetchToken = _deps.api.getToken();
    const auto token = co_await fetchToken;
    if (!token || !stillSignedIn(doctorId))
        co_return;
    auto reading = _deps.medicines.getAllCustomMedicines();
    const auto medicines = co_await reading;
    const QHash<QString, QString> known = loadServerIdMap(doctorId);
    QJsonArray items;
    QHash<QString, QString> identityByLocalId;
    for (const auto &m : medicines) {
        const QString identity = CustomMedicineService::identityKey(*m);
        if (known.contains(identity) || m->medicineName.trimmed().isEmpty() || m->dosageForm.trimmed().isEmpty())
            continue;
        const QString localId = CustomMedicineService::stableLocalId(*m);
        QJsonObject item{
            {"local_id", localId},
            {"brand_name", m->medicineName.trimmed()},
            {"dosage_form", m->dosageForm.trimmed()},
            {"category", m->category.trimmed().isEmpty() ? QStringLiteral("custom") : m->category.trimmed()}};
        if (!m->powerStrength.trimmed().isEmpty())
            item.insert("power_strength", m->powerStrength.trimmed());
        if (!m->genericName.trimmed().isEmpty())
            item.insert("generic_name", m->genericName.trimmed());
        if (!m->company.trimmed().isEmpty())
            item.insert("manufacturer", m->company.trimmed());
        items.append(item);
        identityByLocalId.insert(localId, identity);
    }
    if (items.isEmpty())
        co_return;
    for (qsizetype start = 0; start < items.size(); start += kBatchSize) {
        if (!stillSignedIn(doctorId)) {
            qWarning().noquote() << "CustomMedicineSyncService.upload: the doctor changed; upload stopped";
            co_return;
        }
        QJsonArray batch;
        for (qsizetype i = start; i < std::min(items.size(), start + kBatchSize); ++i)
            batch.append(items.at(i));
        auto posting = _deps.api.post(url() + QStringLiteral("/sync"), QJsonObject{{"medicines", batch}});
        const ApiResponse response = co_await posting;
        if (!response.isHttpSuccess() || !response.data) {
            qWarning().noquote() << "CustomMedicineSyncService.upload: batch failed: "
                    + response.error.value_or(QString());
            co_return;
        }
        if (!response.envelopeSucceeded())
            co_return;
        QHash<QString, QString> map = loadServerIdMap(doctorId);
        for (const QJsonValue &synced : response.payload().toObject().value("synced").toArray()) {
            const QJsonObject o = synced.toObject();
            const QString localId = textOf(o.value("local_id"));
            const QString serverId = textOf(o.value("server_id"));
            if (!localId.isEmpty() && !serverId.isEmpty() && identityByLocalId.contains(localId))
                map.insert(identityByLocalId.value(localId), serverId);
        }
        storeServerIdMap(doctorId, map);
    }
    qInfo().noquote()
        << QStringLiteral("CustomMedicineSyncService.upload: uploaded %1 custom medicine(s)").arg(items.size());
}

QCoro::Task<void> CustomMedicineSyncService::downloadCustomMedicines()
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
        qWarning().noquote() << "CustomMedicineSyncService.download: " + errorText(failure);
}

QCoro::Task<void> CustomMedicineSyncService::download(QString doctorId)
{
    auto fetchToken = _deps.api.getToken();
    const auto token = co_await fetchToken;
    if (!token || !stillSignedIn(doctorId))
        co_return;
    const QString cursorKey = MedicineStoreDeps::prefKey(doctorId, kLastSyncKey);
    const QDateTime cursor
        = QDateTime::fromString(_deps.prefs().getString(cursorKey).value_or(QString()), Qt::ISODateWithMs);

    QList<QJsonObject> received;
    std::optional<QString> serverTime;
    for (int offset = 0;;) {
        QMap<QString, QString> query{{"limit", QString::number(kBatchSize)}, {"offset", QString::number(offset)}};
        if (cursor.isValid())
            query.insert("created_since", cursor.toUTC().toString(Qt::ISODateWithMs));
        if (!stillSignedIn(doctorId))
            co_return;
        auto getting = _deps.api.get(url(), query);
        const ApiResponse response = co_await getting;
        if (!response.isHttpSuccess() || !response.data) {
            qWarning().noquote() << "CustomMedicineSyncService.download: page failed: "
                    + response.error.value_or(QString());
            co_return;
        }
        if (!response.envelopeSucceeded())
            co_return;
        const QJsonObject body = response.data->toObject();
        const QJsonValue data = body.value("data");
        const QJsonValue meta = body.value("meta");
        if (!data.isArray() || (!meta.isUndefined() && !meta.isNull() && !meta.isObject())) {
            qWarning().noquote() << "CustomMedicineSyncService.download: a page of the wrong shape; nothing applied";
            co_return;
        }
        for (const QJsonValue &item : data.toArray())
            if (item.isObject())
                received.append(item.toObject());
        const QJsonValue time = meta.toObject().value("server_time");
        serverTime = time.isString() && !time.toString().isEmpty() ? std::optional(time.toString()) : std::nullopt;
        offset += int(data.toArray().size());
        if (data.toArray().isEmpty() || meta.toObject().value("has_more") != QJsonValue(true))
            break;
    }
    if (!stillSignedIn(doctorId))
        co_return;

    QHash<QString, QString> map = loadServerIdMap(doctorId);
    int skipped = 0;
    for (const QJsonObject &item : received) {
        try {
            MedicineData m(itemText(item, "dosage_form").trimmed(), itemText(item, "brand_name").trimmed(),
                           itemText(item, "generic_name"), itemText(item, "power_strength"),
                           itemText(item, "manufacturer"),
                           item.contains("category") ? itemText(item, "category") : QStringLiteral("custom"));
            if (m.medicineName.isEmpty() || m.dosageForm.isEmpty())
                throw std::runtime_error("no brand name or form");
            if (CustomMedicineService::identityKey(m).toUtf8().size() > kMaxKeyBytes)
                throw std::runtime_error("identity too long to store");
            const QString identity = CustomMedicineService::identityKey(m);
            auto saving = _deps.medicines.saveMedicine(m);
            co_await saving;
            QString serverId = textOf(item.value("server_id"));
            if (serverId.isEmpty())
                serverId = textOf(item.value("id"));
            if (!serverId.isEmpty())
                map.insert(identity, serverId);
        } catch (const std::exception &) {
            ++skipped;
        }
    }
    if (skipped > 0)
        qWarning().noquote()
            << QStringLiteral("CustomMedicineSyncService.download: %1 item(s) of the wrong shape skipped").arg(skipped);
    if (!received.isEmpty())
        storeServerIdMap(doctorId, map);
    // Only a time the server reported moves the cursor: a skewed device clock would skip rows.
    if (serverTime)
        _deps.prefs().setString(cursorKey, *serverTime);
    qInfo().noquote() << QStringLiteral("CustomMedicineSyncService.download: %1 fetched").arg(received.size());
}

QCoro::Task<void> CustomMedicineSyncService::clearAllOnLogout()
{
    const auto doctor = _deps.store.doctor();
    if (!doctor)
        co_return;
    for (const QString &key : {kServerIdMapKey, kLastSyncKey})
        if (!_deps.prefs().remove(MedicineStoreDeps::prefKey(*doctor, key)))
            qWarning().noquote() << "CustomMedicineSyncService.clearAllOnLogout: a preference could not be removed";
    co_return;
}

} // namespace orvanta
