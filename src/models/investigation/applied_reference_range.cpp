#include "models/investigation/applied_reference_range.h"

#include <cmath>

#include <QLocale>

namespace orvanta {

namespace {

void insertNumber(QJsonObject &o, const char *key, const std::optional<double> &v)
{
    if (v)
        o.insert(QLatin1String(key), *v);
}

void insertText(QJsonObject &o, const char *key, const std::optional<QString> &v)
{
    if (v)
        o.insert(QLatin1String(key), *v);
}

} // namespace

InvestigationFlagTier AppliedReferenceRange::classify(double value) const
{
    using T = InvestigationFlagTier;
    if (!normalLow && !normalHigh && !criticalLow && !criticalHigh)
        return T::unflagged;
    if (std::isnan(value))
        return T::unflagged;
    if (criticalHigh) {
        const bool inclusive = criticalHighInclusive.value_or(true);
        if (inclusive ? value >= *criticalHigh : value > *criticalHigh)
            return T::critical;
    }
    if (criticalLow) {
        const bool inclusive = criticalLowInclusive.value_or(true);
        if (inclusive ? value <= *criticalLow : value < *criticalLow)
            return T::critical;
    }
    if (normalHigh && value > *normalHigh)
        return borderlineHigh && value > *borderlineHigh ? T::high : T::borderline;
    if (normalLow && value < *normalLow)
        return borderlineLow && value < *borderlineLow ? T::low : T::borderline;
    return T::normal;
}

QString AppliedReferenceRange::formatNumber(double value)
{
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

std::optional<QString> AppliedReferenceRange::displayRange() const
{
    if (normalLow && normalHigh)
        return formatNumber(*normalLow) + QChar(0x2013) + formatNumber(*normalHigh) + u' ' + unit;
    if (normalLow)
        return QChar(0x2265) + formatNumber(*normalLow) + u' ' + unit;
    if (normalHigh)
        return u'<' + formatNumber(*normalHigh) + u' ' + unit;
    return std::nullopt;
}

AppliedReferenceRange AppliedReferenceRange::withNormalBand(std::optional<double> low,
                                                            std::optional<double> high) const
{
    AppliedReferenceRange copy = *this;
    copy.normalLow = low;
    copy.normalHigh = high;
    copy.userModified = true;
    return copy;
}

QJsonObject AppliedReferenceRange::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("unit"), unit);
    insertText(o, "guideline", guideline);
    insertNumber(o, "normalLow", normalLow);
    insertNumber(o, "normalHigh", normalHigh);
    insertNumber(o, "borderlineLow", borderlineLow);
    insertNumber(o, "borderlineHigh", borderlineHigh);
    insertNumber(o, "criticalLow", criticalLow);
    insertNumber(o, "criticalHigh", criticalHigh);
    insertText(o, "sexUsed", sexUsed);
    insertText(o, "notes", notes);
    if (userModified)
        o.insert(QStringLiteral("userModified"), *userModified);
    if (criticalLowInclusive == false)
        o.insert(QStringLiteral("criticalLowInclusive"), false);
    if (criticalHighInclusive == false)
        o.insert(QStringLiteral("criticalHighInclusive"), false);
    return o;
}

namespace {

enum class AppliedReferenceRangeField : quint8 {
    unit = 0,
    guideline = 1,
    normalLow = 2,
    normalHigh = 3,
    borderlineLow = 4,
    borderlineHigh = 5,
    criticalLow = 6,
    criticalHigh = 7,
    sexUsed = 8,
    notes = 9,
    userModified = 10,
    criticalLowInclusive = 11,
    criticalHighInclusive = 12,
};

} // namespace

std::shared_ptr<AppliedReferenceRange> AppliedReferenceRangeAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("AppliedReferenceRange"));
    auto r = std::make_shared<AppliedReferenceRange>(f.text(AppliedReferenceRangeField::unit));
    r->guideline = f.optText(AppliedReferenceRangeField::guideline);
    r->normalLow = f.optNumber(AppliedReferenceRangeField::normalLow);
    r->normalHigh = f.optNumber(AppliedReferenceRangeField::normalHigh);
    r->borderlineLow = f.optNumber(AppliedReferenceRangeField::borderlineLow);
    r->borderlineHigh = f.optNumber(AppliedReferenceRangeField::borderlineHigh);
    r->criticalLow = f.optNumber(AppliedReferenceRangeField::criticalLow);
    r->criticalHigh = f.optNumber(AppliedReferenceRangeField::criticalHigh);
    r->sexUsed = f.optText(AppliedReferenceRangeField::sexUsed);
    r->notes = f.optText(AppliedReferenceRangeField::notes);
    r->userModified = f.optBool(AppliedReferenceRangeField::userModified);
    r->criticalLowInclusive = f.optBool(AppliedReferenceRangeField::criticalLowInclusive);
    r->criticalHighInclusive = f.optBool(AppliedReferenceRangeField::criticalHighInclusive);
    return r;
}

void AppliedReferenceRangeAdapter::write(hoardex::BinaryWriter &writer, const AppliedReferenceRange &v) const
{
    RecordFieldWriter w(writer, record_field_count::kAppliedReferenceRange);
    w.field(AppliedReferenceRangeField::unit, hoardex::HoardexValue(v.unit));
    w.field(AppliedReferenceRangeField::guideline, hoardex::HoardexValue(v.guideline));
    w.field(AppliedReferenceRangeField::normalLow, hoardex::HoardexValue(v.normalLow));
    w.field(AppliedReferenceRangeField::normalHigh, hoardex::HoardexValue(v.normalHigh));
    w.field(AppliedReferenceRangeField::borderlineLow, hoardex::HoardexValue(v.borderlineLow));
    w.field(AppliedReferenceRangeField::borderlineHigh, hoardex::HoardexValue(v.borderlineHigh));
    w.field(AppliedReferenceRangeField::criticalLow, hoardex::HoardexValue(v.criticalLow));
    w.field(AppliedReferenceRangeField::criticalHigh, hoardex::HoardexValue(v.criticalHigh));
    w.field(AppliedReferenceRangeField::sexUsed, hoardex::HoardexValue(v.sexUsed));
    w.field(AppliedReferenceRangeField::notes, hoardex::HoardexValue(v.notes));
    w.field(AppliedReferenceRangeField::userModified, hoardex::HoardexValue(v.userModified));
    w.field(AppliedReferenceRangeField::criticalLowInclusive, hoardex::HoardexValue(v.criticalLowInclusive));
    w.field(AppliedReferenceRangeField::criticalHighInclusive, hoardex::HoardexValue(v.criticalHighInclusive));
}

} // namespace orvanta
