#include "models/investigation/test_reference_definition.h"

#include <QJsonArray>

#include "models/investigation/reference_json.h"

namespace orvanta {

namespace rj = reference_json;

// --- ReferenceRange -------------------------------------------------------------------------------

QString ReferenceRange::normaliseSex(const QString &sex)
{
    const QString s = sex.trimmed().toLower();
    if (s.startsWith(u'm'))
        return QStringLiteral("male");
    if (s.startsWith(u'f'))
        return QStringLiteral("female");
    return s;
}

bool ReferenceRange::matches(std::optional<double> ageYears, const std::optional<QString> &givenSex) const
{
    if (sex) {
        if (!givenSex || normaliseSex(*givenSex) != normaliseSex(*sex))
            return false;
    }
    if (ageMinYears && (!ageYears || *ageYears < *ageMinYears))
        return false;
    if (ageMaxYears && (!ageYears || *ageYears > *ageMaxYears))
        return false;
    return true;
}

AppliedReferenceRange ReferenceRange::toApplied(const QString &unit) const
{
    AppliedReferenceRange a(unit);
    a.guideline = guideline;
    a.normalLow = normalLow;
    a.normalHigh = normalHigh;
    a.borderlineLow = borderlineLow;
    a.borderlineHigh = borderlineHigh;
    a.criticalLow = criticalLow;
    a.criticalHigh = criticalHigh;
    a.criticalLowInclusive = criticalLowInclusive;
    a.criticalHighInclusive = criticalHighInclusive;
    a.sexUsed = sex;
    a.notes = notes;
    return a;
}

ReferenceRange ReferenceRange::fromJson(const QJsonObject &json)
{
    constexpr const char *kRecord = "ReferenceRange";
    ReferenceRange r;
    r.guideline = rj::textOrNull(json, "guideline", kRecord);
    r.sex = rj::textOrNull(json, "sex", kRecord);
    r.ageMinYears = rj::numberRule(json, "ageMinYears");
    r.ageMaxYears = rj::numberRule(json, "ageMaxYears");
    r.normalLow = rj::numberRule(json, "normalLow");
    r.normalHigh = rj::numberRule(json, "normalHigh");
    r.borderlineLow = rj::numberRule(json, "borderlineLow");
    r.borderlineHigh = rj::numberRule(json, "borderlineHigh");
    r.criticalLow = rj::numberRule(json, "criticalLow");
    r.criticalHigh = rj::numberRule(json, "criticalHigh");
    r.criticalLowInclusive = !rj::isFalse(json, "criticalLowInclusive");
    r.criticalHighInclusive = !rj::isFalse(json, "criticalHighInclusive");
    r.notes = rj::textOrNull(json, "notes", kRecord);
    return r;
}

QJsonObject ReferenceRange::toJson() const
{
    QJsonObject o;
    rj::insertIfPresent(o, "guideline", guideline);
    rj::insertIfPresent(o, "sex", sex);
    rj::insertIfPresent(o, "ageMinYears", ageMinYears);
    rj::insertIfPresent(o, "ageMaxYears", ageMaxYears);
    rj::insertIfPresent(o, "normalLow", normalLow);
    rj::insertIfPresent(o, "normalHigh", normalHigh);
    rj::insertIfPresent(o, "borderlineLow", borderlineLow);
    rj::insertIfPresent(o, "borderlineHigh", borderlineHigh);
    rj::insertIfPresent(o, "criticalLow", criticalLow);
    rj::insertIfPresent(o, "criticalHigh", criticalHigh);
    if (!criticalLowInclusive)
        o.insert(QStringLiteral("criticalLowInclusive"), false);
    if (!criticalHighInclusive)
        o.insert(QStringLiteral("criticalHighInclusive"), false);
    rj::insertIfPresent(o, "notes", notes);
    return o;
}

// --- UnitVariant ----------------------------------------------------------------------------------

std::optional<ReferenceRange> UnitVariant::rangeFor(std::optional<double> ageYears,
                                                    const std::optional<QString> &sex) const
{
    std::optional<ReferenceRange> taken;
    int takenSpecificity = -1;
    for (const ReferenceRange &r : ranges) {
        if (!r.matches(ageYears, sex))
            continue;
        const int specificity = (r.sex ? 2 : 0) + (r.ageMinYears || r.ageMaxYears ? 1 : 0);
        if (specificity > takenSpecificity) {
            taken = r;
            takenSpecificity = specificity;
        }
    }
    return taken;
}

UnitVariant UnitVariant::fromJson(const QJsonObject &json)
{
    UnitVariant v;
    v.unit = rj::textForm(json, "unit");
    v.isCanonical = rj::isTrue(json, "isCanonical");
    v.toCanonicalFactor = rj::numberRule(json, "toCanonicalFactor").value_or(1.0);
    v.toCanonicalOffset = rj::numberRule(json, "toCanonicalOffset").value_or(0.0);
    v.aliases = rj::textList(json, "aliases", false);
    v.ranges = rj::objectList<ReferenceRange>(json, "ranges", &ReferenceRange::fromJson);
    return v;
}

QJsonObject UnitVariant::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("unit"), unit);
    if (isCanonical)
        o.insert(QStringLiteral("isCanonical"), true);
    if (toCanonicalFactor != 1.0)
        o.insert(QStringLiteral("toCanonicalFactor"), toCanonicalFactor);
    if (toCanonicalOffset != 0.0)
        o.insert(QStringLiteral("toCanonicalOffset"), toCanonicalOffset);
    rj::insertIfNotEmpty(o, "aliases", aliases);
    QJsonArray list;
    for (const ReferenceRange &r : ranges)
        list.append(r.toJson());
    o.insert(QStringLiteral("ranges"), list);
    return o;
}

// --- TestReferenceDefinition ----------------------------------------------------------------------

QString TestReferenceDefinition::normaliseUnit(const QString &unit)
{
    QString out;
    for (QChar c : unit.toLower()) {
        if (c == QChar(0x00B5) || c == QChar(0x03BC))
            c = u'u';
        if (c.isSpace() || c == u'.')
            continue;
        out.append(c);
    }
    return out;
}

std::optional<UnitVariant> TestReferenceDefinition::canonicalVariant() const
{
    for (const UnitVariant &v : units)
        if (v.isCanonical)
            return v;
    if (units.isEmpty())
        return std::nullopt;
    return units.first();
}

std::optional<QString> TestReferenceDefinition::defaultUnit() const
{
    const auto bd = defaultUnitByLocale.constFind(QStringLiteral("BD"));
    if (bd != defaultUnitByLocale.constEnd())
        return *bd;
    if (const auto v = canonicalVariant())
        return v->unit;
    return std::nullopt;
}

std::optional<UnitVariant> TestReferenceDefinition::variantForUnit(const std::optional<QString> &unit) const
{
    if (!unit || unit->trimmed().isEmpty())
        return std::nullopt;
    const QString wanted = normaliseUnit(*unit);
    for (const UnitVariant &v : units) {
        if (normaliseUnit(v.unit) == wanted)
            return v;
        for (const QString &alias : v.aliases)
            if (normaliseUnit(alias) == wanted)
                return v;
    }
    return std::nullopt;
}

TestReferenceDefinition TestReferenceDefinition::copyWith(const std::optional<QStringList> &newAliases,
                                                          const std::optional<QString> &newDisplayName,
                                                          const std::optional<InvestigationFormSchema> &newSchema) const
{
    TestReferenceDefinition copy = *this;
    if (newAliases)
        copy.aliases = *newAliases;
    if (newDisplayName)
        copy.displayName = *newDisplayName;
    if (newSchema)
        copy.formSchema = newSchema;
    return copy;
}

TestReferenceDefinition TestReferenceDefinition::fromJson(const QJsonObject &json)
{
    constexpr const char *kRecord = "TestReferenceDefinition";
    TestReferenceDefinition d;
    d.canonicalKey = rj::textForm(json, "canonicalKey");
    d.displayName = rj::textForm(json, "displayName");
    d.category = fromWire<InvestigationCategory>(rj::textOrNull(json, "category", kRecord));
    d.group = rj::textOrNull(json, "group", kRecord);
    d.aliases = rj::textList(json, "aliases", false);
    d.defaultUnitByLocale = rj::textMap(json, "defaultUnitByLocale");
    d.units = rj::objectList<UnitVariant>(json, "units", &UnitVariant::fromJson);
    d.notes = rj::textOrNull(json, "notes", kRecord);
    d.sourceCitation = rj::textOrNull(json, "sourceCitation", kRecord);
    d.lastReviewed = rj::textOrNull(json, "lastReviewed", kRecord);
    d.reportingVocabulary = rj::textList(json, "reportingVocabulary", true);
    d.markerPanel = rj::textList(json, "markerPanel", true);
    d.markerResults = rj::textList(json, "markerResults", true);
    const QJsonValue schema = json.value(QStringLiteral("formSchema"));
    if (schema.isObject())
        d.formSchema = InvestigationFormSchema::fromJson(schema.toObject());
    return d;
}

QJsonObject TestReferenceDefinition::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("canonicalKey"), canonicalKey);
    o.insert(QStringLiteral("displayName"), displayName);
    o.insert(QStringLiteral("category"), wireOf(category));
    rj::insertIfPresent(o, "group", group);
    rj::insertIfNotEmpty(o, "aliases", aliases);
    rj::insertIfNotEmpty(o, "defaultUnitByLocale", defaultUnitByLocale);
    if (!units.isEmpty()) {
        QJsonArray list;
        for (const UnitVariant &v : units)
            list.append(v.toJson());
        o.insert(QStringLiteral("units"), list);
    }
    rj::insertIfPresent(o, "notes", notes);
    rj::insertIfPresent(o, "sourceCitation", sourceCitation);
    rj::insertIfPresent(o, "lastReviewed", lastReviewed);
    rj::insertIfNotEmpty(o, "reportingVocabulary", reportingVocabulary);
    rj::insertIfNotEmpty(o, "markerPanel", markerPanel);
    rj::insertIfNotEmpty(o, "markerResults", markerResults);
    if (formSchema)
        o.insert(QStringLiteral("formSchema"), formSchema->toJson());
    return o;
}

} // namespace orvanta
