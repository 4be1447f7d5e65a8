#pragma once
// What the patient sync keeps per patient in the doctor's encrypted "sync_settings":
//   "patient_synced_<id>"    the compared fields as the backend last held them (the base of
//                            PatientMerge), JSON text
//   "patient_conflict_<id>"  a conflict waiting for the doctor's review, JSON text of
//                            {"patient_id", "local", "server", "fields", "detected_at"}
// Writes go through the scope and so fail with DoctorLeftError once its doctor has left.
// Event loop thread only.

#include "models/patient/patient_list_item.h"
#include "services/sync/sync_scope.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace orvanta {

class PatientSyncRecords
{
public:
    PatientSyncRecords() = delete;

    // The base of a patient; nothing when none was recorded (or it does not read).
    static std::optional<QJsonObject> base(const SyncScope &scope, const QString &patientId);
    // Records `map`'s compared fields as the patient's base.
    static QCoro::Task<void> setBase(SyncScope scope, QString patientId, QJsonObject map);

    // Every stored conflict, in key order; ones that do not read are skipped.
    static QList<PatientSyncConflict> conflicts(const SyncScope &scope);
    static QCoro::Task<void> putConflict(SyncScope scope, PatientSyncConflict conflict);
    static QCoro::Task<void> removeConflict(SyncScope scope, QString patientId);
};

} // namespace orvanta
