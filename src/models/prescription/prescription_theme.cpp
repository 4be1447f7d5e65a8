#include "models/prescription/prescription_theme.h"

#include <cmath>

namespace orvanta {

namespace {

template<size_t N>
QString formOf(const char *type, const char *const (&names)[N], int index)
{
    return QLatin1String(type) + QLatin1Char('.') + QLatin1String(names[index]);
}

constexpr const char *kModes[] = {"colorful", "navyBlue", "colorless", "manual", "premium"};
constexpr const char *kFills[] = {"solid", "soft", "premium"};
constexpr const char *kCases[] = {"uppercase", "lowercase", "titleCase", "asEntered"};
constexpr const char *kPlacements[] = {"prescriptionTop", "topBar"};
constexpr const char *kContents[] = {"profile", "customHeader"};
constexpr const char *kBars[] = {"insidePrescriptionCard", "upperSection"};
constexpr const char *kTemplates[] = {"template1", "template2", "template3"};

double linearised(int channel)
{
    const double c = channel / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

} // namespace

QString toString(PrescriptionThemeMode v) { return formOf("PrescriptionThemeMode", kModes, int(v)); }
QString toString(SectionHeaderFillStyle v) { return formOf("SectionHeaderFillStyle", kFills, int(v)); }
QString toString(SectionTitleCase v) { return formOf("SectionTitleCase", kCases, int(v)); }
QString toString(DoctorInfoPlacement v) { return formOf("DoctorInfoPlacement", kPlacements, int(v)); }
QString toString(DoctorInfoContent v) { return formOf("DoctorInfoContent", kContents, int(v)); }
QString toString(PatientBarPlacement v) { return formOf("PatientBarPlacement", kBars, int(v)); }
QString toString(PrescriptionUiTemplateId v) { return formOf("PrescriptionUiTemplateId", kTemplates, int(v)); }

QString toName(PrescriptionUiTemplateId v)
{
    return QLatin1String(kTemplates[int(v)]);
}

PrescriptionUiTemplateId prescriptionUiTemplateIdFromName(const std::optional<QString> &name)
{
    if (name) {
        for (int i = 0; i < 3; ++i) {
            if (*name == QLatin1String(kTemplates[i]))
                return static_cast<PrescriptionUiTemplateId>(i);
        }
    }
    return PrescriptionUiTemplateId::template1;
}

PrescriptionTheme PrescriptionTheme::copyWith(std::optional<PrescriptionThemeMode> mode,
                                              std::optional<SectionHeaderFillStyle> sectionHeaderFillStyle) const
{
    return {mode.value_or(_mode), sectionHeaderFillStyle.value_or(_sectionHeaderFillStyle), _colors};
}

double ColorContrast::relativeLuminance(QRgb color)
{
    return 0.2126 * linearised(qRed(color)) + 0.7152 * linearised(qGreen(color)) + 0.0722 * linearised(qBlue(color));
}

QRgb ColorContrast::computeLuminanceColor(QRgb color)
{
    return relativeLuminance(color) > 0.5 ? qRgb(0x1E, 0x29, 0x3B) : qRgb(0xFF, 0xFF, 0xFF);
}

} // namespace orvanta
