#include "utils/clinical_age_parser.h"

#include <QRegularExpression>

namespace orvanta {

std::optional<double> ClinicalAgeParser::parseAgeYears(const QString &input)
{
    if (input.trimmed().isEmpty())
        return std::nullopt;
    QString text = input;
    for (QChar &c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x09E6 && u <= 0x09EF)
            c = QChar(u'0' + (u - 0x09E6));
    }
    text = text.toLower();

    // Longest unit words first so that "years" is not read as "y" followed by "ears".
    static const QRegularExpression re(QString::fromUtf8(
        "(\\d+(?:\\.\\d+)?)\\s*(years|year|yrs|yr|y|বছর|months|month|mos|mo|m|মাস|weeks|week|wks|wk|w|সপ্তাহ|"
        "days|day|d|দিন)?"));
    double total = 0;
    bool any = false;
    auto it = re.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        bool ok = false;
        const double n = m.captured(1).toDouble(&ok);
        if (!ok)
            continue;
        any = true;
        const QString unit = m.captured(2);
        if (unit.isEmpty() || unit.startsWith(QLatin1Char('y')) || unit == QString::fromUtf8("বছর"))
            total += n;
        else if (unit.startsWith(QLatin1Char('w')) || unit == QString::fromUtf8("সপ্তাহ"))
            total += n / 52.0;
        else if (unit.startsWith(QLatin1Char('d')) || unit == QString::fromUtf8("দিন"))
            total += n / 365.0;
        else
            total += n / 12.0;
    }
    if (!any || total < 0 || total > 130)
        return std::nullopt;
    return total;
}

} // namespace orvanta
