#include "services/medicine_search/medicine_search_rules.h"

#include <QRegularExpression>

namespace orvanta::medicine_search {

QString normalizeDosageForm(const QString &form)
{
    // The order decides mixed forms: "Powder for Suspension" is a suspension.
    static const std::pair<const char *, const char *> kWords[] = {
        {"tab", "tab"},       {"cap", "cap"},         {"syp", "syp"},       {"syrup", "syp"},
        {"inj", "inj"},       {"susp", "susp"},       {"drop", "drop"},     {"spray", "spray"},
        {"cream", "cream"},   {"oint", "oint"},       {"gel", "gel"},       {"lotion", "lotion"},
        {"powder", "powder"}, {"infusion", "infusion"}, {"solution", "solution"},
    };
    const QString f = form.trimmed().toLower();
    for (const auto &[needle, word] : kWords) {
        if (f.contains(QLatin1String(needle)))
            return QString::fromLatin1(word);
    }
    return f;
}

QString catalogueName(const MedicineData &row)
{
    const QString strength = row.powerStrength.trimmed();
    return strength.isEmpty() ? row.medicineName : row.medicineName + u' ' + strength;
}

QString uniqueKey(const MedicineData &row)
{
    QString name = row.medicineName;
    if (!row.powerStrength.isEmpty())
        name += u' ' + row.powerStrength;
    // simplified(): trimmed, every run of white space one blank.
    return name.toLower().simplified() + u'_' + normalizeDosageForm(row.dosageForm);
}

QString pinKey(const MedicineData &row)
{
    return (row.medicineName + u'_' + row.powerStrength + u'_' + row.dosageForm).toLower();
}

QString banglaDigitsToAscii(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        if (u >= 0x09E6 && u <= 0x09EF)
            c = QChar(u'0' + (u - 0x09E6));
    }
    return out;
}

int parseIntWithBangla(const QString &text)
{
    bool ok = false;
    const int value = banglaDigitsToAscii(text.trimmed()).toInt(&ok);
    return ok ? value : 0;
}

} // namespace orvanta::medicine_search
