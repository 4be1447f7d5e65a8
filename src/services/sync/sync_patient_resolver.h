#pragma once
// Finds the backend's internal patient id for a prescription's patient ids, for the
// prescription upload. A patient is only ever matched by its ids, never by name or phone.
// Static members only.

#include <QJsonArray>
#include <QString>

#include <optional>

namespace orvanta {

class SyncPatientResolver
{
public:
    SyncPatientResolver() = delete;

    // Nothing when either id is temporary; else the internal id trimmed when it reads as an
    // integer, else the display id trimmed when it does, else nothing.
    static std::optional<QString> resolveLocalIds(const std::optional<QString> &internalId,
                                                  const std::optional<QString> &displayId);
    // The canonical digits of a PID-like display id, else "".
    static QString displayPidSearchToken(const QString &displayId);
    // The "id" of the first search result whose "patient_id" names the same patient as the
    // display id (or, for a PID-like id, has the same digits); nothing otherwise.
    static std::optional<QString> pickExactServerIdFromSearchResults(const QString &displayId, const QJsonArray &results);

    // An optional sign and decimal digits, or "0x" and hexadecimal digits.
    static bool readsAsInteger(const QString &text);
};

} // namespace orvanta
