#include "theme/app_fonts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QHash>

namespace orvanta {

namespace {

const QHash<QString, QString> &familyMap()
{
    static const QHash<QString, QString> m{
        {QStringLiteral("ProductSans"), QStringLiteral("Noto Sans")},
        {QStringLiteral("SolaimanLipi"), QStringLiteral("Noto Sans Bengali")},
        {QStringLiteral("Kalpurush"), QStringLiteral("Noto Sans Bengali")},
        {QStringLiteral("NotoSansBengali"), QStringLiteral("Noto Sans Bengali")},
        {QStringLiteral("HindSiliguri"), QStringLiteral("Noto Sans Bengali")},
        {QStringLiteral("Nikosh"), QStringLiteral("Noto Serif Bengali")},
    };
    return m;
}

// Bundled copies first (assets/fonts beside the program), then Debian's own files.
const QHash<QString, QStringList> &fontFiles()
{
    static const QHash<QString, QStringList> m{
        {QStringLiteral("Noto Sans"), {QStringLiteral("NotoSans-Regular.ttf"), QStringLiteral("NotoSans-Bold.ttf")}},
        {QStringLiteral("Noto Sans Bengali"),
         {QStringLiteral("NotoSansBengali-Regular.ttf"), QStringLiteral("NotoSansBengali-Bold.ttf")}},
        {QStringLiteral("Noto Serif Bengali"),
         {QStringLiteral("NotoSerifBengali-Regular.ttf"), QStringLiteral("NotoSerifBengali-Bold.ttf")}},
    };
    return m;
}

void loadFilesOf(const QString &family)
{
    if (QFontDatabase::families().contains(family))
        return;
    const QStringList folders{QCoreApplication::applicationDirPath() + QStringLiteral("/assets/fonts"),
                              QStringLiteral("/usr/share/fonts/truetype/noto")};
    for (const QString &file : fontFiles().value(family)) {
        for (const QString &folder : folders) {
            const QString path = QDir(folder).filePath(file);
            if (QFile::exists(path) && QFontDatabase::addApplicationFont(path) >= 0)
                break;
        }
    }
}

} // namespace

QStringList AppFonts::uiFamilies()
{
    // The installed Bengali face by its own name right after the UI family: behind a shown
    // name only, Qt first tries the UI face for Bangla and refuses it for lack of Bengali
    // tables before it falls back.
    return {QStringLiteral("ProductSans"), resolve(QString::fromLatin1(kBanglaFamily)), QStringLiteral("SolaimanLipi"),
            QStringLiteral("Kalpurush"),   QStringLiteral("NotoSansBengali"),           QStringLiteral("HindSiliguri")};
}

QStringList AppFonts::banglaFamilies()
{
    return {QStringLiteral("SolaimanLipi"), QStringLiteral("ProductSans"), QStringLiteral("SolaimanLipi"),
            QStringLiteral("Kalpurush"), QStringLiteral("NotoSansBengali"), QStringLiteral("HindSiliguri")};
}

QString AppFonts::resolve(const QString &shownFamily)
{
    return familyMap().value(shownFamily, shownFamily);
}

void AppFonts::registerFamilies()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    for (auto it = familyMap().cbegin(); it != familyMap().cend(); ++it) {
        loadFilesOf(it.value());
        QFont::insertSubstitution(it.key(), it.value());
    }
}

} // namespace orvanta
