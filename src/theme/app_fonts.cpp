#include "theme/app_fonts.h"

#include "utils/font_registry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontDatabase>

namespace orvanta {

namespace {

void loadFilesOf(const QString &family)
{
    if (QFontDatabase::families().contains(family))
        return;
    const QStringList folders{QCoreApplication::applicationDirPath() + QStringLiteral("/assets/fonts"),
                              QStringLiteral("/usr/share/fonts/truetype/noto")};
    for (const QString &file : FontRegistry::fileNames(family)) {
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
    return {QStringLiteral("SolaimanLipi"), QStringLiteral("ProductSans"),     QStringLiteral("SolaimanLipi"),
            QStringLiteral("Kalpurush"),    QStringLiteral("NotoSansBengali"), QStringLiteral("HindSiliguri")};
}

QString AppFonts::resolve(const QString &shownFamily) { return FontRegistry::openFamily(shownFamily); }

void AppFonts::registerFamilies()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    for (const QString &shown : FontRegistry::shownFamilies()) {
        const QString open = FontRegistry::openFamily(shown);
        loadFilesOf(open);
        QFont::insertSubstitution(shown, open);
    }
}

} // namespace orvanta
