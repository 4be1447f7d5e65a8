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

std::shared_ptr<AppliedReferenceRange> AppliedReferenceRangeAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("AppliedReferenceRange"));
    auto r = std::make_shared<AppliedReferenceRange>(f.text(0));
    r->guideline = f.optText(1);
    r->normalLow = f.optNumber(2);
    r->normalHigh = f.optNumber(3);
    r->borderlineLow = f.optNumber(4);
    r->borderlineHigh = f.optNumber(5);
    r->criticalLow = f.optNumber(6);
    r->criticalHigh = f.optNumber(7);
    r->sexUsed = f.optText(8);
    r->notes = f.optText(9);
    r->userModified = f.optBool(10);
    r->criticalLowInclusive = f.optBool(11);
    r->criticalHighInclusive = f.optBool(12);
    return r;
}

void AppliedReferenceRangeAdapter::write(hoardex::BinaryWriter &writer, const AppliedReferenceRange &v) const
{
    RecordFieldWriter w(writer, record_field_count::kAppliedReferenceRange);
    w.field(0, hoardex::HoardexValue(v.unit));
    w.field(1, hoardex::HoardexValue(v.guideline));
    w.field(2, hoardex::HoardexValue(v.normalLow));
    w.field(3, hoardex::HoardexValue(v.normalHigh));
    w.field(4, hoardex::HoardexValue(v.borderlineLow));
    w.field(5, hoardex::HoardexValue(v.borderlineHigh));
    w.field(6, hoardex::HoardexValue(v.criticalLow));
    w.field(7, hoardex::HoardexValue(v.criticalHigh));
    w.field(8, hoardex::HoardexValue(v.sexUsed));
    w.field(9, hoardex::HoardexValue(v.notes));
    w.field(10, hoardex::HoardexValue(v.userModified));
    w.field(11, hoardex::HoardexValue(v.criticalLowInclusive));
    w.field(12, hoardex::HoardexValue(v.criticalHighInclusive));
}

} // namespace orvanta
