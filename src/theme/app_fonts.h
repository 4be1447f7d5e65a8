#pragma once
// The one place that maps the font family names the application shows and stores ("ProductSans",
// "SolaimanLipi", ...) to the open fonts installed with it. Call registerFamilies() once after
// the QGuiApplication exists; from then on a QFont of a shown name draws with its open font.

#include <QString>
#include <QStringList>

namespace orvanta {

class AppFonts
{
public:
    static constexpr const char *kUiFamily = "ProductSans";
    static constexpr const char *kBanglaFamily = "SolaimanLipi";

    // "ProductSans", the installed Bengali face ("Noto Sans Bengali") that sets Bangla in
    // widgets, then the shown Bangla names, in the order the theme tries them.
    static QStringList uiFamilies();
    // "SolaimanLipi" then its fallbacks.
    static QStringList banglaFamilies();

    // The installed family that serves a shown family name (the name itself when unknown).
    static QString resolve(const QString &shownFamily);

    // Installs the substitutions (idempotent) and loads the bundled or system font files of
    // the open families when the font database does not know them yet.
    static void registerFamilies();
};

} // namespace orvanta
