#pragma once
// The one map from the font family names the application shows and stores ("ProductSans",
// "Kalpurush", "SolaimanLipi", "NotoSans", ...) to the open fonts that serve them, and the files
// of those fonts. Screens and printed documents both resolve names here; nothing else names a
// font file.

#include <QString>
#include <QStringList>

namespace orvanta {

class FontRegistry
{
public:
    // The open family serving a shown name; an unknown name is returned unchanged.
    static QString openFamily(const QString &shownFamily);
    // Every shown name the registry knows, in a fixed order.
    static QStringList shownFamilies();
    // The file names of an open family: regular first, then bold; empty for an unknown family.
    static QStringList fileNames(const QString &openFamily);
    // The file of one face of an open family; empty when unknown.
    static QString fileName(const QString &openFamily, bool bold);
};

} // namespace orvanta
