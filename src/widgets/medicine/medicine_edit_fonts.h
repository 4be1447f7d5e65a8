#pragma once
// The fonts of the medicine line editor's texts that may hold Bangla (advice, the collapsed
// summary): a Bangla face for a text with any Bangla character, the UI face otherwise. Shown
// family names resolve to the installed open fonts through the font registry.

#include <QFont>
#include <QString>
#include <QStringList>

namespace orvanta {

class MedicineEditFonts
{
public:
    // "SolaimanLipi" when the text holds a character of U+0980..U+09FF, else "ProductSans".
    static QString familyForText(const QString &text);
    // The shown families tried in order: the text's family, then "SolaimanLipi", "Kalpurush",
    // "NotoSansBengali", "HindSiliguri".
    static QStringList familiesForText(const QString &text);
    // A font over the open families of familiesForText, without repeats.
    static QFont fontForText(const QString &text, double pointSize, QFont::Weight weight = QFont::Normal);
};

} // namespace orvanta
