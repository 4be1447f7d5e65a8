#pragma once
// Small enums of the print layout, stored in the preferences by index. Reading an index
// clamps it into the enum's range. The text form of a value is "<Type>.<value>".

#include <QString>

#include <algorithm>
#include <array>

namespace orvanta {

enum class PrintFontFamily { notoSans = 0, kalpurush = 1, solaimanLipi = 2, nikosh = 3, notoSerifBengali = 4 };
enum class LineStyleType { solid = 0, dashed = 1, dotted = 2 };
enum class ClinicalBulletStyle { none = 0, dot = 1, dash = 2, arrow = 3 };
enum class ClinicalBulletSize { small = 0, medium = 1, large = 2 };

inline constexpr int kPrintFontFamilyCount = 5;
inline constexpr int kLineStyleTypeCount = 3;
inline constexpr int kClinicalBulletStyleCount = 4;
inline constexpr int kClinicalBulletSizeCount = 3;

// The family the PDF builder loads ("NotoSans") and the name the font pickers show.
QString familyName(PrintFontFamily f);
QString label(PrintFontFamily f);
QString label(LineStyleType s);
QString label(ClinicalBulletStyle s);
QString label(ClinicalBulletSize s);

QString toName(PrintFontFamily f);
QString toName(LineStyleType s);
QString toName(ClinicalBulletStyle s);
QString toName(ClinicalBulletSize s);

QString toString(PrintFontFamily f);
QString toString(LineStyleType s);
QString toString(ClinicalBulletStyle s);
QString toString(ClinicalBulletSize s);

template<typename E, int Count>
E enumFromClampedIndex(int index)
{
    return static_cast<E>(std::clamp(index, 0, Count - 1));
}

inline PrintFontFamily printFontFamilyFromIndex(int i)
{
    return enumFromClampedIndex<PrintFontFamily, kPrintFontFamilyCount>(i);
}
inline LineStyleType lineStyleTypeFromIndex(int i)
{
    return enumFromClampedIndex<LineStyleType, kLineStyleTypeCount>(i);
}
inline ClinicalBulletStyle clinicalBulletStyleFromIndex(int i)
{
    return enumFromClampedIndex<ClinicalBulletStyle, kClinicalBulletStyleCount>(i);
}
inline ClinicalBulletSize clinicalBulletSizeFromIndex(int i)
{
    return enumFromClampedIndex<ClinicalBulletSize, kClinicalBulletSizeCount>(i);
}

} // namespace orvanta
