#pragma once
// A prescription as the backend's endpoints carry it, both ways: the upload body and its
// request, and a downloaded server object as a record. Pure functions of their arguments
// (the device info reads the machine's name); nothing here touches a store or the network.

#include "models/prescription/saved_prescription.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace orvanta {

class PrescriptionWireMapping
{
public:
    static constexpr int kQrExpiryMinutes = 10080;

    // --- upload ---------------------------------------------------------------------------
    // The upload body of one prescription. A stored JSON section that does not decode
    // throws (sent as null it would erase the section on the server).
    static QJsonObject prescriptionToJsonWithPatientId(const SavedPrescription &p, const QString &serverPatientId);
    // "history_data" without comorbidities and operation notes, which get their own keys,
    // plus "comorbidities", "ot_notes", "risk_factor" and their "_data" lists.
    static QJsonObject clinicalExtrasForUpload(const SavedPrescription &p);
    // The trimmed amount when the discount is on and the amount not empty; else null.
    static QJsonValue discountForSync(const SavedPrescription &p);
    // {"device_id", "device_name"}: the machine's identifier ("unknown" when it has none).
    static QJsonObject getDeviceInfo();
    // The upload request around `prescriptions`: device, the bodies, a QR code wanted.
    static QJsonObject uploadRequest(const QJsonObject &device, const QJsonArray &prescriptions);
    // The body of a QR request for a prescription's server id.
    static QJsonObject qrRequest(const QString &serverId);

    // --- history lists --------------------------------------------------------------------
    // The objects of a decoded history list; nothing for anything else.
    static QList<QJsonObject> historyListFromJson(const QJsonValue &decoded);
    // Entries whose "forField" is "general".
    static QList<QJsonObject> comorbiditiesFromHistory(const QJsonValue &decodedHistory);
    // Entries whose "details" hold a non-null "ot_procedure".
    static QList<QJsonObject> otNotesFromHistory(const QJsonValue &decodedHistory);
    static std::optional<QString> comorbiditiesTextFromHistory(const QJsonValue &decodedHistory);
    static std::optional<QString> otNotesTextFromHistory(const QJsonValue &decodedHistory);
    // Compact JSON of a non-empty list; nothing for an empty one.
    static std::optional<QString> encodeIfNonEmpty(const QList<QJsonObject> &list);

    // --- download -------------------------------------------------------------------------
    // One server prescription object as a record (syncStatus true, no QR text). Throws
    // FormatError on a malformed value.
    static std::shared_ptr<SavedPrescription> jsonToPrescription(const QJsonObject &json);
    // The key a server object is known by: "uuid", else "server_id", else "id"; empty when
    // it has none.
    static QString serverKeyOf(const QJsonObject &json);
    // Its "updated_at", else "created_at"; nothing when it has neither. Throws FormatError
    // when the one present is not a date and time.
    static std::optional<QDateTime> serverEditTime(const QJsonObject &json);
    static bool discountEnabledFromSync(const QJsonValue &value);
    static std::optional<QString> discountAmountFromSync(const QJsonValue &value);
};

} // namespace orvanta
