#include "widgets/medicine/medicine_edit_fonts.h"

#include "theme/app_typography.h"
#include "utils/font_registry.h"

namespace orvanta {

QString MedicineEditFonts::familyForText(const QString &text)
{
    return AppTypography::containsBangla(text) ? QStringLiteral("SolaimanLipi") : QStringLiteral("ProductSans");
}

QStringList MedicineEditFonts::familiesForText(const QString &text)
{
    return {familyForText(text), QStringLiteral("SolaimanLipi"), QStringLiteral("Kalpurush"),
            QStringLiteral("NotoSansBengali"), QStringLiteral("HindSiliguri")};
}

QFont MedicineEditFonts::fontForText(const QString &text, double pointSize, QFont::Weight weight)
{
    QStringList open;
    for (const QString &shown : familiesForText(text)) {
        const QString family = FontRegistry::openFamily(shown);
        if (!open.contains(family))
            open.append(family);
    }
    QFont font;
    font.setFamilies(open);
    font.setPointSizeF(pointSize);
    font.setWeight(weight);
    return font;
}

} // namespace orvanta
