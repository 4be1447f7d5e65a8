#include "services/pdf/bundled_pdf_fonts.h"

#include "utils/asset_bundle.h"
#include "utils/font_registry.h"

#include <QFontDatabase>

namespace orvanta {

QString BundledPdfFonts::assetPath(bool bold)
{
    return QStringLiteral("fonts/pdf/") + FontRegistry::fileName(QLatin1String(kFamily), bold);
}

QFont BundledPdfFonts::load(bool bold)
{
    const QString family = QLatin1String(kFamily);
    const QString style = bold ? QStringLiteral("Bold") : QStringLiteral("Regular");
    // The font database is the cache: a face is added from its file once, then found by name.
    if (!QFontDatabase::styles(family).contains(style)) {
        const QString path = AssetBundle::path(assetPath(bold));
        const int id = QFontDatabase::addApplicationFont(path);
        if (id < 0 || !QFontDatabase::applicationFontFamilies(id).contains(family))
            throw PdfFontError("cannot load the PDF font " + path.toStdString());
    }
    QFont font(family);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    font.setStyleStrategy(QFont::PreferOutline);
    return font;
}

QFont BundledPdfFonts::notoSansRegular() { return load(false); }

QFont BundledPdfFonts::notoSansBold() { return load(true); }

QString BundledPdfFonts::familyFor(PrintFontFamily family) { return FontRegistry::openFamily(familyName(family)); }

} // namespace orvanta
