#pragma once
// One entry of a stored prescription's amendment history: its number, when it was written,
// a short summary ("Updated") and a snapshot map that the caller made. Kept as JSON text in the
// doctor's version box; never a record of the record store itself.

#include <QDateTime>
#include <QJsonObject>
#include <QString>

namespace orvanta {

struct PrescriptionAmendment
{
    int version = 0;
    QDateTime timestamp;
    QString summary;
    QJsonObject snapshot;

    // "version", "timestamp" (ISO-8601, local), "summary", "snapshot", in this order.
    QJsonObject toJson() const;
    // Throws FormatError when "version" is not a number (it is truncated to a whole number),
    // "timestamp" is not an ISO-8601 text, "summary" is not a text or "snapshot" not a map.
    static PrescriptionAmendment fromJson(const QJsonObject &json);

    bool operator==(const PrescriptionAmendment &) const = default;
};

} // namespace orvanta
