#include "utils/chief_complaint_duration.h"

#include <QStringList>

namespace orvanta::chief_complaint_duration {

namespace {

enum class Unit {
    hour,
    day,
    week,
    month,
    year,
    indefinite,
    insidious
};

Unit normalised(const QString &unit)
{
    const QString u = unit.trimmed().toLower();
    if (u.isEmpty())
        return Unit::day;
    if (u.contains(QLatin1String("hour")) || u == QLatin1String("hr") || u == QLatin1String("hrs"))
        return Unit::hour;
    if (u.contains(QLatin1String("week")) || u == QLatin1String("wk") || u == QLatin1String("wks"))
        return Unit::week;
    if (u.contains(QLatin1String("month")) || u == QLatin1String("mo"))
        return Unit::month;
    if (u.contains(QLatin1String("year")) || u == QLatin1String("yr") || u == QLatin1String("yrs"))
        return Unit::year;
    if (u.contains(QLatin1String("insid")))
        return Unit::insidious;
    if (u.contains(QLatin1String("indef")))
        return Unit::indefinite;
    return Unit::day;
}

} // namespace

QString unitLabel(const QString &unit)
{
    switch (normalised(unit)) {
    case Unit::hour:
        return QStringLiteral("Hr(s)");
    case Unit::week:
        return QStringLiteral("Wk(s)");
    case Unit::month:
        return QStringLiteral("Mo(s)");
    case Unit::year:
        return QStringLiteral("Yr(s)");
    case Unit::indefinite:
        return QStringLiteral("Indefinite period");
    case Unit::insidious:
        return QStringLiteral("Insidious onset");
    case Unit::day:
        break;
    }
    return QStringLiteral("Day(s)");
}

QString formatInlineSummary(const QString &customContext, const QString &durationNumber, const QString &durationUnit)
{
    QStringList pieces;
    const Unit unit = normalised(durationUnit);
    if (unit == Unit::indefinite || unit == Unit::insidious)
        pieces.append(unitLabel(durationUnit));
    else if (!durationNumber.trimmed().isEmpty())
        pieces.append(durationNumber.trimmed() + QLatin1Char(' ') + unitLabel(durationUnit));
    if (!customContext.trimmed().isEmpty())
        pieces.append(customContext.trimmed());
    return pieces.join(QStringLiteral(" — "));
}

} // namespace orvanta::chief_complaint_duration
