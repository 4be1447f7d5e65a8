#pragma once
// A follow-up visit prepared from an earlier prescription: a backend prescription map read as
// a SavedPrescription (fromApiMap), the sections a stored record lacks filled from such a map
// (fillServerSections), the patient's latest stored prescription (latestPrescriptionForPatient)
// and the new follow-up record built from it (buildFollowUpPrescription). Stores nothing.
//
// Patient maps are normalised first (Deps::normalizePatientMap): "id" and
// "internal_patient_id" hold the internal key, "patient_id" and "display_id" the display id.
//
// Another patient's prescription never seeds a follow-up: the lookup keeps only prescriptions
// of the patient (isSamePatient), and the builder refuses a source that names another patient
// (isAnotherPatients). Event loop only.

#include "models/prescription/saved_prescription.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace orvanta {

class PatientFollowUpService
{
public:
    using PrescriptionPtr = std::shared_ptr<SavedPrescription>;

    struct Deps
    {
        // The signed-in doctor's stored prescriptions whose patient id or internal patient id is
        // either id (an empty id is skipped), each once.
        std::function<QList<PrescriptionPtr>(const QString &displayId, const QString &internalId)>
            prescriptionsForPatient;
        // The patient store's normalisation of a patient map.
        std::function<QJsonObject(const QJsonObject &)> normalizePatientMap;
        // Local time: the creation time of new records.
        std::function<QDateTime()> clock = &QDateTime::currentDateTime;
    };

    explicit PatientFollowUpService(Deps deps);

    // A new record of a backend prescription map for the patient, completed by
    // fillServerSections. Its patient fields come from the patient map; no internal patient id.
    PrescriptionPtr fromApiMap(const QJsonObject &server, const QJsonObject &patient) const;
    // Fills the record's empty sections (blank texts, absent structured data, an empty advice
    // list, absent follow-up) from the server map; what the record has always wins.
    static void fillServerSections(SavedPrescription &rx, const QJsonObject &server);
    // The patient's newest stored prescription by creation time, or null. When none is stored
    // under his ids and his display id begins with "P", prescriptions stored under the id
    // without it count only when they are his (isSamePatient).
    PrescriptionPtr latestPrescriptionForPatient(const QJsonObject &patient) const;
    // A new, unsynchronised prescription for the patient carrying over the source's sections,
    // advice, follow-up items and medicine lines (new ids), without a follow-up date. Throws
    // std::invalid_argument "The earlier prescription belongs to another patient" when the
    // source names another patient.
    PrescriptionPtr buildFollowUpPrescription(const QJsonObject &patient, const SavedPrescription &source) const;

    // Identity of a stored prescription against a normalised patient map. Same: the internal
    // ids agree, or there is nothing to tell them apart and the display ids are the same
    // patient id (or the same digits under the same name). Another's: the internal ids
    // disagree, or the display ids do without the same digits under the same name.
    static bool isSamePatient(const SavedPrescription &rx, const QJsonObject &normalizedPatient);
    static bool isAnotherPatients(const SavedPrescription &rx, const QJsonObject &normalizedPatient);

private:
    Deps _deps;
};

} // namespace orvanta
