#include "models/medicine/medicine_form_helpers.h"

#include <QStringList>

namespace orvanta {

QString MedicineFormHelpers::convertToBanglaNumber(const QString &text)
{
    constexpr char16_t kBanglaZero = u'\u09E6';
    QString out = text;
    for (QChar &ch : out) {
        const char16_t u = ch.unicode();
        if (u >= u'0' && u <= u'9')
            ch = QChar(static_cast<char16_t>(kBanglaZero + (u - u'0')));
    }
    return out;
}

QString MedicineFormHelpers::stripFormPrefix(const QString &name)
{
    static const QStringList kWords{
        QStringLiteral("Tab."),        QStringLiteral("Cap."),        QStringLiteral("Syp."),
        QStringLiteral("Susp."),       QStringLiteral("Inj."),        QStringLiteral("Drops"),
        QStringLiteral("Sol."),        QStringLiteral("Cream"),       QStringLiteral("Oint."),
        QStringLiteral("Gel"),         QStringLiteral("Lotion"),      QStringLiteral("Shampoo"),
        QStringLiteral("Eye Drops"),   QStringLiteral("Eye Oint."),   QStringLiteral("Ear Drops"),
        QStringLiteral("Nasal Spray"), QStringLiteral("Nasal Drops"), QStringLiteral("Inhaler"),
        QStringLiteral("Rotacaps"),    QStringLiteral("Nebulizer"),   QStringLiteral("Supp."),
        QStringLiteral("Patch"),       QStringLiteral("Gargle"),      QStringLiteral("Chew Tab."),
        QStringLiteral("Subl. Tab."),  QStringLiteral("ODT"),         QStringLiteral("Sachet"),
        QStringLiteral("IV Infusion"), QStringLiteral("Insulin"),     QStringLiteral("Vag. Tab."),
        QStringLiteral("Vag. Cream"),  QStringLiteral("tab."),        QStringLiteral("cap."),
        QStringLiteral("syp."),        QStringLiteral("susp."),       QStringLiteral("inj."),
        QStringLiteral("drops"),       QStringLiteral("sol."),        QStringLiteral("cream"),
        QStringLiteral("oint."),       QStringLiteral("gel"),         QStringLiteral("lotion"),
    };
    QString out = name.trimmed();
    bool stripped = true;
    while (stripped) {
        stripped = false;
        for (const QString &word : kWords) {
            if (out.size() > word.size() && out.startsWith(word) && out.at(word.size()) == QLatin1Char(' ')) {
                out = out.mid(word.size()).trimmed();
                stripped = true;
                break;
            }
        }
    }
    return out;
}

} // namespace orvanta
