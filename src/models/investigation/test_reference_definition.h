#pragma once
// One investigation test as the system knows it: canonical key and names, category, the units
// it may be reported in with their conversion to one canonical unit, the reference ranges of
// each unit by sex and age, reporting words and markers, and its entry form. Read from the
// application's reference data files; immutable values. `fromJson` throws FormatError when a
// key that must hold text or null holds another kind of value, anywhere in the definition.

#include <optional>

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include "models/investigation/applied_reference_range.h"
#include "models/investigation/investigation_enums.h"
#include "models/investigation/investigation_form_schema.h"

namespace orvanta {

struct ReferenceRange
{
    std::optional<QString> guideline;
    // None for both sexes; compared after normalisation ("F" matches "female").
    std::optional<QString> sex;
    // Inclusive age bounds in years.
    std::optional<double> ageMinYears;
    std::optional<double> ageMaxYears;
    std::optional<double> normalLow;
    std::optional<double> normalHigh;
    std::optional<double> borderlineLow;
    std::optional<double> borderlineHigh;
    std::optional<double> criticalLow;
    std::optional<double> criticalHigh;
    bool criticalLowInclusive = true;
    bool criticalHighInclusive = true;
    std::optional<QString> notes;

    // Whether the range applies to a patient of that age and sex. A range that names a sex
    // or an age bound never applies when that is unknown.
    bool matches(std::optional<double> ageYears, const std::optional<QString> &sex) const;
    // The range in `unit` (the matched variant's own unit, not the text typed or read).
    AppliedReferenceRange toApplied(const QString &unit) const;

    // Trimmed, lower-cased; "m..." -> "male", "f..." -> "female".
    static QString normaliseSex(const QString &sex);

    static ReferenceRange fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
};

struct UnitVariant
{
    QString unit;
    QList<ReferenceRange> ranges;
    bool isCanonical = false;
    // v in this unit is v * factor + offset in the canonical unit.
    double toCanonicalFactor = 1.0;
    double toCanonicalOffset = 0.0;
    QStringList aliases;

    // The most specific matching range (sex counts 2, an age bound 1); the earliest among
    // equally specific ones; none when no range matches.
    std::optional<ReferenceRange> rangeFor(std::optional<double> ageYears, const std::optional<QString> &sex) const;

    static UnitVariant fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
};

struct TestReferenceDefinition
{
    QString canonicalKey;
    QString displayName;
    InvestigationCategory category = InvestigationCategory::other;
    QList<UnitVariant> units;
    QStringList aliases;
    // Only "BD" is consulted.
    QMap<QString, QString> defaultUnitByLocale;
    std::optional<QString> group;
    std::optional<QString> notes;
    std::optional<QString> sourceCitation;
    std::optional<QString> lastReviewed;
    QStringList reportingVocabulary;
    QStringList markerPanel;
    QStringList markerResults;
    std::optional<InvestigationFormSchema> formSchema;

    bool isQuantitative() const { return !units.isEmpty(); }
    // The first variant flagged canonical, else the first variant; none without units.
    std::optional<UnitVariant> canonicalVariant() const;
    // The "BD" default, else the canonical variant's unit.
    std::optional<QString> defaultUnit() const;
    // The variant whose unit or alias equals `unit` after normalisation; the first in order.
    std::optional<UnitVariant> variantForUnit(const std::optional<QString> &unit) const;

    // Lower-cased, micro sign and Greek mu as "u", without whitespace and full stops.
    static QString normaliseUnit(const QString &unit);

    // A value that is not given keeps the receiver's.
    TestReferenceDefinition copyWith(const std::optional<QStringList> &aliases,
                                     const std::optional<QString> &displayName,
                                     const std::optional<InvestigationFormSchema> &formSchema) const;

    static TestReferenceDefinition fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
};

} // namespace orvanta
