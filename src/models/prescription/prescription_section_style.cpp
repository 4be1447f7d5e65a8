#include "models/prescription/prescription_section_style.h"

#include <QJsonValue>

#include <algorithm>
#include <array>
#include <cmath>

namespace orvanta {

namespace {

// A whole number; none for a missing key; false when present but not a whole number.
bool readPosition(const QJsonValue &v, int fallback, int top, int *out)
{
    if (v.isUndefined() || v.isNull()) {
        *out = fallback;
        return true;
    }
    if (!v.isDouble() || v.toDouble() != std::floor(v.toDouble()))
        return false;
    *out = std::clamp(static_cast<int>(std::clamp(v.toDouble(), -1e9, 1e9)), 0, top);
    return true;
}

bool readFlag(const QJsonValue &v, bool fallback, bool *out)
{
    if (v.isUndefined() || v.isNull()) {
        *out = fallback;
        return true;
    }
    if (!v.isBool())
        return false;
    *out = v.toBool();
    return true;
}

bool readNumber(const QJsonValue &v, double *out)
{
    if (v.isUndefined() || v.isNull()) {
        *out = 0;
        return true;
    }
    if (!v.isDouble())
        return false;
    *out = v.toDouble();
    return true;
}

} // namespace

double fontSizeFactor(SectionFontSize size)
{
    static constexpr std::array<double, 8> kFactors{1.0, 0.65, 0.75, 0.85, 1.0, 1.15, 1.3, 1.5};
    return kFactors.at(static_cast<size_t>(size));
}

PrescriptionSectionStyle PrescriptionSectionStyle::defaultFor(const QString &sectionKey)
{
    Values v;
    if (sectionKey == QLatin1String("medicines") || sectionKey == QLatin1String("advice")) {
        v.paddingLeft = v.paddingRight = 1.25;
        v.paddingTop = v.paddingBottom = 0.625;
    }
    return PrescriptionSectionStyle(v);
}

std::optional<PrescriptionSectionStyle> PrescriptionSectionStyle::fromJson(const QJsonObject &json)
{
    Values v;
    int fontSize = 0;
    int listStyle = 1;
    const bool ok = readFlag(json.value(QLatin1String("showInPrint")), true, &v.showInPrint)
        && readPosition(json.value(QLatin1String("fontSize")), 0, 7, &fontSize)
        && readFlag(json.value(QLatin1String("italic")), false, &v.italic)
        && readPosition(json.value(QLatin1String("listStyle")), 1, 5, &listStyle)
        && readFlag(json.value(QLatin1String("showNoteInOneLine")), false, &v.showNoteInOneLine)
        && readNumber(json.value(QLatin1String("paddingLeft")), &v.paddingLeft)
        && readNumber(json.value(QLatin1String("paddingRight")), &v.paddingRight)
        && readNumber(json.value(QLatin1String("paddingTop")), &v.paddingTop)
        && readNumber(json.value(QLatin1String("paddingBottom")), &v.paddingBottom);
    if (!ok)
        return std::nullopt;
    v.fontSize = SectionFontSize(fontSize);
    v.listStyle = SectionListStyle(listStyle);
    return PrescriptionSectionStyle(v);
}

QJsonObject PrescriptionSectionStyle::toJson() const
{
    return QJsonObject{{QLatin1String("showInPrint"), _v.showInPrint},
                       {QLatin1String("fontSize"), static_cast<int>(_v.fontSize)},
                       {QLatin1String("italic"), _v.italic},
                       {QLatin1String("listStyle"), static_cast<int>(_v.listStyle)},
                       {QLatin1String("showNoteInOneLine"), _v.showNoteInOneLine},
                       {QLatin1String("paddingLeft"), _v.paddingLeft},
                       {QLatin1String("paddingRight"), _v.paddingRight},
                       {QLatin1String("paddingTop"), _v.paddingTop},
                       {QLatin1String("paddingBottom"), _v.paddingBottom}};
}

PrescriptionSectionStyle PrescriptionSectionStyle::copyWith(const Changes &c) const
{
    Values v = _v;
    v.fontSize = c.fontSize.value_or(v.fontSize);
    v.italic = c.italic.value_or(v.italic);
    v.listStyle = c.listStyle.value_or(v.listStyle);
    v.showNoteInOneLine = c.showNoteInOneLine.value_or(v.showNoteInOneLine);
    v.paddingLeft = c.paddingLeft.value_or(v.paddingLeft);
    v.paddingRight = c.paddingRight.value_or(v.paddingRight);
    v.paddingTop = c.paddingTop.value_or(v.paddingTop);
    v.paddingBottom = c.paddingBottom.value_or(v.paddingBottom);
    return PrescriptionSectionStyle(v);
}

} // namespace orvanta
