#pragma once
// A patient as the backend's patient register carries it, both ways: the create and update
// inputs of a local record, and the keys of a downloaded patient map. Pure functions.

#include "models/patient/saved_patient.h"
#include "services/patient/patient_service.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace orvanta {

class PatientWireMapping
{
public:
    // Whether the record still lives under a temporary offline id (on either id).
    static bool isTemporary(const SavedPatient &s);
    // What creating the record on the backend sends: its age split into parts when known,
    // always a new patient, never an offline stand-in.
    static PatientService::CreateInput createInputFor(const SavedPatient &s);
    static PatientService::UpdateInput updateInputFor(const SavedPatient &s);
    // A map's internal id: "id", else "patient_id", as text; empty when it has neither.
    static QString internalIdOf(const QJsonObject &map);
    // A map's "updated_at"; nothing when missing or unreadable.
    static std::optional<QDateTime> updatedAtOf(const QJsonObject &map);
    // A downloaded map as the patient store takes it: a text "patient_id" kept as text and
    // "internal_patient_id" set to `internalId`.
    static QJsonObject asStoredMap(QJsonObject map, const QString &internalId);
};

} // namespace orvanta
