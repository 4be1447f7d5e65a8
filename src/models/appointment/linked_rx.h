#pragma once
// A prescription linked to an appointment by its nine-digit prescription number, and the rules
// that turn what the doctor typed, pasted or scanned into such a number.

#include <optional>

#include <QString>
#include <QVariantMap>

namespace orvanta {

struct LinkedRx
{
    QString rxNumber;  // never empty
    // Never empty when present: blank values are absent.
    std::optional<QString> patientSummary;
    std::optional<QString> date;
    std::optional<QString> diagnosis;
    int medicineCount = 0;
    bool alreadyLinked = false;

    // Exactly nine ASCII digits once surrounding white space is removed; a leading 0 is fine.
    static bool isValidRxNumber(const QString &text);
    // The "uuid" of a scanned QR payload when it is a valid number, else every ASCII digit of
    // the text in order; absent when there is none. The result may have any length: callers
    // check it with isValidRxNumber.
    static std::optional<QString> extractRxNumber(const QString &text);
    // From the backend's answer; absent when the map names no prescription number.
    static std::optional<LinkedRx> fromMap(const QVariantMap &map);
    // A number confirmed without any description.
    static LinkedRx fromNumber(const QString &rxNumber) { return LinkedRx{rxNumber, {}, {}, {}, 0, false}; }

    bool operator==(const LinkedRx &) const = default;
};

} // namespace orvanta
