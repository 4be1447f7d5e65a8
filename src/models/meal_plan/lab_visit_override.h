#pragma once
// One lab value entered for this visit in place of the stored one.

#include <optional>

#include <QJsonObject>
#include <QString>

namespace orvanta {

struct LabVisitOverride
{
    QString canonical {};  // the lab's canonical key, the same key it is filed under
    double value = 0;
    std::optional<QString> unit {};
    QString reasonEn {};
    QString overriddenAt {};  // ISO-8601 text
    bool liftedRestriction = false;

    // A missing "overridden_at" reads as the time of reading (UTC). Throws FormatError when
    // "value" is not a number.
    static LabVisitOverride fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
};

} // namespace orvanta
