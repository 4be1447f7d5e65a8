#pragma once
// Data files that ship with the program ("medicine_db/…", "data/…", fonts), read from the
// "assets" folder next to the program, or from ORVANTA_ASSETS_DIR when that is set.

#include <QString>

#include <optional>

namespace orvanta {

class AssetBundle
{
public:
    AssetBundle() = delete;
    // The assets folder in use.
    static QString root();
    // The full path of an asset ("medicine_db/x.json").
    static QString path(const QString &relative);
    // The whole asset as UTF-8 text; none when it is missing or unreadable. An asset name
    // that would leave the folder ("..", absolute) is refused.
    static std::optional<QString> loadString(const QString &relative);
    // The same from the assets folder `folder`.
    static std::optional<QString> loadString(const QString &folder, const QString &relative);
    // A file of the assets folder `folder`; a name given from the program folder
    // ("assets/icons/x.svg") is taken inside it.
    static QString fileIn(const QString &folder, const QString &name);
};

} // namespace orvanta
