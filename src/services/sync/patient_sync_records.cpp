#include "services/sync/patient_sync_records.h"

#include "services/sync/patient_merge.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace orvanta {

namespace {

const QString kBasePrefix = QStringLiteral("patient_synced_");
const QString kConflictPrefix = QStringLiteral("patient_conflict_");

QString jsonText(const QJsonObject &o) { return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)); }

std::optional<QJsonObject> objectOf(const hoardex::HoardexValue &v)
{
    if (v.kind() != hoardex::HoardexValue::Kind::String)
        return std::nullopt;
    const QJsonDocument doc = QJsonDocument::fromJson(v.toString().toUtf8());
    if (!doc.isObject())
        return std::nullopt;
    return doc.object();
}

} // namespace

std::optional<QJsonObject> PatientSyncRecords::base(const SyncScope &scope, const QString &patientId)
{
    return objectOf(scope.setting(kBasePrefix + patientId));
}

QCoro::Task<void> PatientSyncRecords::setBase(SyncScope scope, QString patientId, QJsonObject map)
{
    auto put = scope.putSetting(kBasePrefix + patientId, hoardex::HoardexValue(jsonText(PatientMerge::stateOf(map))));
    co_await put;
}

QList<PatientSyncConflict> PatientSyncRecords::conflicts(const SyncScope &scope)
{
    QList<PatientSyncConflict> out;
    for (const auto &[key, value] : scope.settings()->toMap()) {
        if (!key.isString() || !key.toString().startsWith(kConflictPrefix))
            continue;
        const std::optional<QJsonObject> o = objectOf(value);
        if (!o)
            continue;
        QStringList fields;
        for (const QJsonValue &f : o->value(QStringLiteral("fields")).toArray())
            fields.append(f.toString());
        out.append(PatientSyncConflict{
            o->value(QStringLiteral("patient_id")).toString(), o->value(QStringLiteral("local")).toObject(),
            o->value(QStringLiteral("server")).toObject(), fields,
            QDateTime::fromString(o->value(QStringLiteral("detected_at")).toString(), Qt::ISODateWithMs)});
    }
    return out;
}

QCoro::Task<void> PatientSyncRecords::putConflict(SyncScope scope, PatientSyncConflict c)
{
    const QJsonObject o{{QStringLiteral("patient_id"), c.patientId},
                        {QStringLiteral("local"), c.localData},
                        {QStringLiteral("server"), c.serverData},
                        {QStringLiteral("fields"), QJsonArray::fromStringList(c.conflictingFields)},
                        {QStringLiteral("detected_at"), c.detectedAt.toString(Qt::ISODateWithMs)}};
    auto put = scope.putSetting(kConflictPrefix + c.patientId, hoardex::HoardexValue(jsonText(o)));
    co_await put;
}

QCoro::Task<void> PatientSyncRecords::removeConflict(SyncScope scope, QString patientId)
{
    auto remove = scope.removeSetting(kConflictPrefix + patientId);
    co_await remove;
}

} // namespace orvanta
