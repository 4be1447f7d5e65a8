#include "models/medicine/dose_default.h"

#include <cmath>
#include <limits>

#include <QJsonArray>

#include "models/json_reading.h"

namespace orvanta {

namespace {

// The value's text form when present and not null, else the fallback. Old files carry
// numbers where texts belong, so any kind is accepted.
QString looseText(const QJsonObject &o, const char *key, const QString &fallback)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull())
        return fallback;
    return json::textForm(v);
}

QJsonObject requiredSchedule(const QJsonObject &o, const char *record)
{
    const QJsonValue v = o.value(QLatin1String("schedule"));
    if (!v.isObject())
        json::throwWrongKind(record, "schedule", "a map");
    return v.toObject();
}

} // namespace

QJsonObject DoseVariant::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("label"), label);
    o.insert(QStringLiteral("label_bn"), labelBn);
    o.insert(QStringLiteral("schedule"), schedule);
    if (!advice.isEmpty())
        o.insert(QStringLiteral("advice"), advice);
    return o;
}

DoseVariant DoseVariant::fromJson(const QJsonObject &o)
{
    DoseVariant v;
    v.label = looseText(o, "label", QString());
    v.labelBn = looseText(o, "label_bn", QString());
    v.schedule = requiredSchedule(o, "DoseVariant");
    v.advice = looseText(o, "advice", QString());
    return v;
}

QJsonObject DoseDefault::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("generic"), generic);
    o.insert(QStringLiteral("form"), form);
    o.insert(QStringLiteral("schedule"), schedule);
    if (!advice.isEmpty())
        o.insert(QStringLiteral("advice"), advice);
    if (!diseaseVariants.isEmpty()) {
        QJsonArray variants;
        for (const DoseVariant &v : diseaseVariants)
            variants.append(v.toJson());
        o.insert(QStringLiteral("disease_variants"), variants);
    }
    o.insert(QStringLiteral("age_band"), ageBand);
    o.insert(QStringLiteral("source"), source);
    o.insert(QStringLiteral("needs_review"), needsReview);
    o.insert(QStringLiteral("version"), version);
    return o;
}

DoseDefault DoseDefault::fromJson(const QJsonObject &o)
{
    constexpr const char *kRecord = "DoseDefault";
    DoseDefault d;
    d.generic = looseText(o, "generic", QString());
    d.form = looseText(o, "form", QString());
    d.schedule = requiredSchedule(o, kRecord);
    d.advice = looseText(o, "advice", QString());
    if (const auto variants = json::optObjectList(o, "disease_variants", kRecord)) {
        for (const QJsonObject &v : *variants)
            d.diseaseVariants.append(DoseVariant::fromJson(v));
    }
    d.ageBand = looseText(o, "age_band", QStringLiteral("adult"));
    d.source = looseText(o, "source", QStringLiteral("ai_generated"));
    const QJsonValue review = o.value(QLatin1String("needs_review"));
    d.needsReview = !(review.isBool() && !review.toBool());
    const double version = json::number(o, "version", 1, kRecord);
    // Out-of-range numbers cannot be a version; treat them as damage rather than overflow.
    if (!std::isfinite(version) || std::fabs(version) > std::numeric_limits<int>::max())
        json::throwWrongKind(kRecord, "version", "an integer-sized number");
    d.version = static_cast<int>(std::trunc(version));
    return d;
}

} // namespace orvanta
