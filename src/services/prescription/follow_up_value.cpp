#include "services/prescription/follow_up_value.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

namespace orvanta::follow_up_value {

std::optional<QDateTime> parse(const QString &encoded, const QDateTime &now)
{
    if (encoded.isEmpty())
        return std::nullopt;
    // Day/month/year with out-of-range parts carried over the way calendar arithmetic does.
    const auto dmy = [](const QString &text) -> std::optional<QDateTime> {
        const QStringList parts = text.split(QLatin1Char('/'));
        if (parts.size() != 3)
            return std::nullopt;
        bool okD = false, okM = false, okY = false;
        const int d = parts[0].trimmed().toInt(&okD), m = parts[1].trimmed().toInt(&okM),
                  y = parts[2].trimmed().toInt(&okY);
        if (!okD || !okM || !okY)
            return std::nullopt;
        const QDate date = QDate(y, 1, 1).addMonths(m - 1).addDays(d - 1);
        return QDateTime(date, QTime(0, 0));
    };
    const auto named = [](const QString &text) -> std::optional<QDateTime> {
        const QDate date = QLocale::c().toDate(text.trimmed(), QStringLiteral("dd MMM yyyy"));
        return date.isValid() ? std::optional(QDateTime(date, QTime(0, 0))) : std::nullopt;
    };
    const QStringList parts = encoded.split(QLatin1Char('|'));
    const bool calendar = parts.first() == QLatin1String("CALENDAR") || parts.first() == QLatin1String("CALENDAR_DAY");
    if (parts.size() >= 3 && !calendar) {
        if (auto date = dmy(parts[0]))
            return date;
        bool ok = false;
        const int n = parts[1].trimmed().toInt(&ok);
        if (!ok)
            return std::nullopt;
        const QString unit = parts[2].trimmed();
        const QDate today = now.date();
        if (unit == QStringLiteral("সপ্তাহ"))
            return now.addDays(7LL * n);
        if (unit == QStringLiteral("মাস"))
            return QDateTime(QDate(today.year(), 1, 1).addMonths(today.month() - 1 + n).addDays(today.day() - 1),
                             QTime(0, 0));
        if (unit == QStringLiteral("বছর"))
            return QDateTime(QDate(today.year() + n, today.month(), 1).addDays(today.day() - 1), QTime(0, 0));
        return now.addDays(n);
    }
    if (parts.size() >= 2 && calendar) {
        if (auto date = dmy(parts[1]))
            return date;
        return named(parts[1]);
    }
    if (auto date = named(encoded))
        return date;
    static const QRegularExpression days(QStringLiteral("(\\d+)\\s*Days"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression months(QStringLiteral("(\\d+)\\s*Months"),
                                           QRegularExpression::CaseInsensitiveOption);
    if (const auto m = days.match(encoded); m.hasMatch())
        return now.addDays(m.captured(1).toLongLong());
    if (const auto m = months.match(encoded); m.hasMatch())
        return now.addDays(30LL * m.captured(1).toLongLong());
    return std::nullopt;
}

} // namespace orvanta::follow_up_value
