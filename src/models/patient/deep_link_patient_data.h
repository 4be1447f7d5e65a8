#pragma once
// The patient carried by a new-prescription link (orvanta://rx/new?patient_id=...&name=...).
// The deep-link service checks scheme, host and path; this only reads the query.

#include <optional>

#include <QString>

class QUrl;

namespace orvanta {

struct DeepLinkPatientData
{
    std::optional<QString> patientId;
    std::optional<QString> appointmentId;
    std::optional<QString> name;
    std::optional<QString> phone;
    std::optional<QString> age;
    std::optional<QString> gender;

    // Each field from its query key, percent escapes resolved; a missing key leaves it absent.
    static DeepLinkPatientData fromUri(const QUrl &link);
    // "DeepLinkPatientData(patientId: P-1, ..., gender: null)".
    QString toString() const;

    bool operator==(const DeepLinkPatientData &) const = default;
};

} // namespace orvanta
