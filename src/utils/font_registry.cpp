#include "utils/font_registry.h"

#include <array>

namespace orvanta {

namespace {

struct Shown
{
    const char *shown;
    const char *open;
};

// The names the settings keep for fonts that are not free to ship, each served by an open font
// of Debian's font packages.
constexpr std::array<Shown, 9> kShown{{
    {"ProductSans", "Noto Sans"},
    {"NotoSans", "Noto Sans"},
    {"Kalpurush", "Noto Sans Bengali"},
    {"SolaimanLipi", "Noto Sans Bengali"},
    {"NotoSansBengali", "Noto Sans Bengali"},
    {"HindSiliguri", "Noto Sans Bengali"},
    {"Nikosh", "Noto Serif Bengali"},
    {"NotoSerifBengali", "Noto Serif Bengali"},
    // The serif of the Rx mark's text.
    {"LibreBaskerville", "Noto Serif"},
}};

struct Files
{
    const char *family;
    const char *regular;
    const char *bold;
};

constexpr std::array<Files, 4> kFiles{{
    {"Noto Sans", "NotoSans-Regular.ttf", "NotoSans-Bold.ttf"},
    {"Noto Sans Bengali", "NotoSansBengali-Regular.ttf", "NotoSansBengali-Bold.ttf"},
    {"Noto Serif Bengali", "NotoSerifBengali-Regular.ttf", "NotoSerifBengali-Bold.ttf"},
    {"Noto Serif", "NotoSerif-Regular.ttf", "NotoSerif-Bold.ttf"},
}};

} // namespace

QString FontRegistry::openFamily(const QString &shownFamily)
{
    for (const Shown &s : kShown)
        if (shownFamily == QLatin1String(s.shown))
            return QLatin1String(s.open);
    return shownFamily;
}

QStringList FontRegistry::shownFamilies()
{
    QStringList out;
    for (const Shown &s : kShown)
        out.append(QLatin1String(s.shown));
    return out;
}

QStringList FontRegistry::fileNames(const QString &openFamily)
{
    for (const Files &f : kFiles)
        if (openFamily == QLatin1String(f.family))
            return {QLatin1String(f.regular), QLatin1String(f.bold)};
    return {};
}

QString FontRegistry::fileName(const QString &openFamily, bool bold)
{
    const QStringList files = fileNames(openFamily);
    return files.isEmpty() ? QString() : files.at(bold ? 1 : 0);
}

} // namespace orvanta
