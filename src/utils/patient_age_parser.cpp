#include "utils/patient_age_parser.h"

#include "utils/json_text_form.h"

#include <QRegularExpression>
#include <QStringList>

#include <climits>
#include <cmath>

namespace orvanta {

QString ParsedPatientAge::display() const
{
    QStringList parts;
    if (_years != 0)
        parts << QString::number(_years) + QLatin1Char('y');
    if (_months != 0)
        parts << QString::number(_months) + QLatin1Char('m');
    if (_days != 0)
        parts << QString::number(_days) + QLatin1Char('d');
    return parts.join(QLatin1Char(' '));
}

namespace {

// Bangla digits (U+09E6..U+09EF) read as their ASCII values.
QString asciiDigits(QString text)
{
    for (QChar &c : text) {
        const ushort u = c.unicode();
        if (u >= 0x09E6 && u <= 0x09EF)
            c = QChar(u'0' + (u - 0x09E6));
    }
    return text;
}

// Full stops separate parts ("5y.3m"), but a point between two digits is a decimal point
// ("2.5 years"): turning it into a blank would read that as 5 years.
QString normaliseStops(const QString &text)
{
    static const QRegularExpression stop(QStringLiteral("\\s*\\.\\s*"));
    QString out;
    qsizetype last = 0;
    auto it = stop.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        const qsizetype start = m.capturedStart();
        const qsizetype end = m.capturedEnd();
        out += text.mid(last, start - last);
        const bool decimal = m.capturedLength() == 1 && start > 0 && end < text.size()
                             && text.at(start - 1).isDigit() && text.at(start - 1).unicode() < 128
                             && text.at(end).unicode() >= '0' && text.at(end).unicode() <= '9';
        out += decimal ? QStringLiteral(".") : QStringLiteral(" ");
        last = end;
    }
    out += text.mid(last);
    return out;
}

// The number of the first "<number><blanks><unit>" match, or none.
std::optional<double> firstAmount(const QString &text, const QRegularExpression &re)
{
    const auto m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    bool ok = false;
    const double v = m.captured(1).toDouble(&ok);
    if (!ok || !std::isfinite(v) || v > double(INT_MAX))
        return std::nullopt;
    return v;
}

QRegularExpression unitPattern(const QString &units)
{
    return QRegularExpression(QStringLiteral("([0-9]+(?:\\.[0-9]+)?)\\s*(?:%1)(?![A-Za-z0-9_])").arg(units));
}

} // namespace

ParsedPatientAge PatientAgeParser::parse(const QString &input)
{
    const QString text = normaliseStops(asciiDigits(input.trimmed().toLower())).trimmed();
    if (text.isEmpty())
        return {};

    static const QRegularExpression yearsRe = unitPattern(QStringLiteral("years|year|yrs|yr|y"));
    static const QRegularExpression monthsRe =
        unitPattern(QStringLiteral("months|month|mos|mo|m|") + QString::fromUtf8("মাস"));
    static const QRegularExpression daysRe = unitPattern(QStringLiteral("days|day|d"));
    static const QRegularExpression digitsOnly(QStringLiteral("^([0-9]+(?:\\.[0-9]+)?)$"));

    std::optional<double> y = firstAmount(text, yearsRe);
    const std::optional<double> m = firstAmount(text, monthsRe);
    const std::optional<double> d = firstAmount(text, daysRe);
    if (!y && !m && !d)
        y = firstAmount(text, digitsOnly);

    // Whole parts, with a fraction carried into the next smaller unit.
    int years = 0, months = 0, days = 0;
    int carryMonths = 0, carryDays = 0;
    if (y) {
        years = int(std::floor(*y));
        carryMonths = int(std::lround((*y - years) * 12));
    }
    if (m) {
        months = int(std::floor(*m));
        carryDays = int(std::lround((*m - months) * 30));
    }
    if (d)
        days = int(std::floor(*d));
    months += carryMonths;
    days += carryDays;
    if (carryMonths == 12) {  // 2.99 years rounds up to a whole year
        years += 1;
        months -= 12;
    }
    if (carryDays == 30) {
        months += 1;
        days -= 30;
    }
    return {years, months, days};
}

ParsedPatientAge PatientAgeParser::fromDateOfBirth(const QDate &dateOfBirth, const QDate &today)
{
    int years = today.year() - dateOfBirth.year();
    int months = today.month() - dateOfBirth.month();
    int days = today.day() - dateOfBirth.day();
    if (days < 0) {
        months -= 1;
        days += today.addMonths(-1).daysInMonth();
    }
    if (months < 0) {
        years -= 1;
        months += 12;
    }
    if (years >= 2)
        return {years, 0, 0};
    if (years == 1)
        return {1, months, 0};
    if (years < 0)
        return {};
    if (months >= 1)
        return {0, months, 0};
    return {0, 0, days < 0 ? 0 : days};
}

namespace {
ParsedPatientAge partsOf(const QJsonObject &map)
{
    auto part = [&map](const char *key) {
        const auto v = lenient::asInteger(map.value(QLatin1String(key)));
        return v && *v >= INT_MIN && *v <= INT_MAX ? int(*v) : 0;
    };
    return {part("age_years"), part("age_months"), part("age_days")};
}

QString trimmedText(const QJsonObject &map, const char *key)
{
    return lenient::textForm(map.value(QLatin1String(key))).value_or(QString()).trimmed();
}
} // namespace

ParsedPatientAge PatientAgeParser::parsedFromMap(const QJsonObject &map)
{
    const ParsedPatientAge parts = partsOf(map);
    if (!parts.isEmpty())
        return parts;
    const QString ageDisplay = trimmedText(map, "age_display");
    if (!ageDisplay.isEmpty()) {
        const ParsedPatientAge parsed = parse(ageDisplay);
        if (!parsed.isEmpty())
            return parsed;
    }
    return parse(trimmedText(map, "age"));
}

bool PatientAgeParser::agesSemanticallyEqual(const QJsonObject &a, const QJsonObject &b)
{
    const ParsedPatientAge pa = parsedFromMap(a);
    const ParsedPatientAge pb = parsedFromMap(b);
    if (!pa.isEmpty() && !pb.isEmpty())
        return pa == pb;
    return trimmedText(a, "age") == trimmedText(b, "age");
}

bool PatientAgeParser::isValid(const QString &text)
{
    const ParsedPatientAge age = parse(text);
    if (age.isEmpty())
        return true;
    const double years = age.years() >= 1 ? age.years() : age.months() / 12.0 + age.days() / 365.25;
    return years <= 130;
}

QString PatientAgeParser::displayFromMap(const QJsonObject &map)
{
    const ParsedPatientAge parts = partsOf(map);
    if (!parts.isEmpty())
        return parts.display();

    const QString ageDisplay = lenient::textForm(map.value(QLatin1String("age_display"))).value_or(QString()).trimmed();
    if (!ageDisplay.isEmpty())
        return ageDisplay;

    if (const auto age = lenient::textForm(map.value(QLatin1String("age")))) {
        const ParsedPatientAge parsed = parse(*age);
        if (!parsed.isEmpty())
            return parsed.display();
        return age->trimmed();
    }
    return {};
}

} // namespace orvanta
