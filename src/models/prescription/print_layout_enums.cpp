#include "models/prescription/print_layout_enums.h"

namespace orvanta {

namespace {

struct FontRow
{
    const char *name;
    const char *family;
    const char *label;
};

constexpr FontRow kFonts[] = {
    {"notoSans", "NotoSans", "Default English"},
    {"kalpurush", "Kalpurush", "Default Bangla"},
    {"solaimanLipi", "SolaimanLipi", "Bangla Alt"},
    {"nikosh", "Nikosh", "Bangla Classic"},
    {"notoSerifBengali", "NotoSerifBengali", "Serif Bangla"},
};

constexpr const char *kLineStyleNames[] = {"solid", "dashed", "dotted"};
constexpr const char *kLineStyleLabels[] = {"Solid", "Dashed", "Dotted"};
constexpr const char *kBulletStyleNames[] = {"none", "dot", "dash", "arrow"};
constexpr const char *kBulletStyleLabels[] = {"None", "Dot", "Dash", "Arrow"};
constexpr const char *kBulletSizeNames[] = {"small", "medium", "large"};
constexpr const char *kBulletSizeLabels[] = {"Small", "Medium", "Large"};

template<typename E>
int idx(E e)
{
    return static_cast<int>(e);
}

} // namespace

QString familyName(PrintFontFamily f) { return QLatin1String(kFonts[idx(f)].family); }
QString label(PrintFontFamily f) { return QLatin1String(kFonts[idx(f)].label); }
QString label(LineStyleType s) { return QLatin1String(kLineStyleLabels[idx(s)]); }
QString label(ClinicalBulletStyle s) { return QLatin1String(kBulletStyleLabels[idx(s)]); }
QString label(ClinicalBulletSize s) { return QLatin1String(kBulletSizeLabels[idx(s)]); }

QString toName(PrintFontFamily f) { return QLatin1String(kFonts[idx(f)].name); }
QString toName(LineStyleType s) { return QLatin1String(kLineStyleNames[idx(s)]); }
QString toName(ClinicalBulletStyle s) { return QLatin1String(kBulletStyleNames[idx(s)]); }
QString toName(ClinicalBulletSize s) { return QLatin1String(kBulletSizeNames[idx(s)]); }

QString toString(PrintFontFamily f) { return QStringLiteral("PrintFontFamily.") + toName(f); }
QString toString(LineStyleType s) { return QStringLiteral("LineStyleType.") + toName(s); }
QString toString(ClinicalBulletStyle s) { return QStringLiteral("ClinicalBulletStyle.") + toName(s); }
QString toString(ClinicalBulletSize s) { return QStringLiteral("ClinicalBulletSize.") + toName(s); }

} // namespace orvanta
