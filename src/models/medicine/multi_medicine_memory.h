#pragma once
// One remembered medicine combination: a primary medicine and the companion medicines
// prescribed with it, and whether it is the primary's default. Immutable values.
//
// Map forms: a companion {"id", "type", "name", "generic_name"}; a combination
// {"primary_medicine_id", "primary_medicine_name", "primary_medicine_generic",
//  "combined_medicines": [companions], "saved_at" (ISO-8601 of the time as held), "is_default"}.

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace orvanta {

struct CombinedMedicineEntry
{
    QString id;
    QString type;
    QString name;
    QString genericName;

    QString displayName() const { return type + QLatin1Char(' ') + name; }
    QJsonObject toMap() const;
    // Missing keys read empty; throws FormatError for a present value that is not text.
    static CombinedMedicineEntry fromMap(const QJsonObject &map);

    bool operator==(const CombinedMedicineEntry &) const = default;
};

struct MultiMedicineMemory
{
    QString primaryId;
    QString primaryName;
    QString primaryGeneric;
    QList<CombinedMedicineEntry> combinedMedicines;
    QDateTime savedAt;
    bool isDefault = false;

    MultiMedicineMemory copyWith(bool isDefault, std::optional<QDateTime> savedAt = std::nullopt) const;
    QJsonObject toMap() const;
    // Missing texts read empty, a missing list as empty, a missing or unreadable time as
    // `now`, a missing flag as false; throws FormatError for a present value of the wrong kind.
    static MultiMedicineMemory fromMap(const QJsonObject &map, const QDateTime &now = QDateTime::currentDateTime());

    // The primary name, then " + " and each companion's display name.
    QString displayCombination() const;
    // The query (lower-cased) is the primary id or a companion's id, or lies in a primary or
    // companion name or generic.
    bool containsMedicine(const QString &query) const;
    // Same count and the same set of companion ids; names, types and order do not count.
    static bool sameCombination(const QList<CombinedMedicineEntry> &a, const QList<CombinedMedicineEntry> &b);

    bool operator==(const MultiMedicineMemory &) const = default;
};

} // namespace orvanta
