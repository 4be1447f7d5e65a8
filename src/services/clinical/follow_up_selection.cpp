#include "services/clinical/follow_up_selection.h"

namespace orvanta {

namespace {
bool isCalendar(const QString &first)
{
    return first == QLatin1String("CALENDAR") || first == QLatin1String("CALENDAR_DAY");
}

std::optional<int> wholeNumber(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    for (QChar c : t)
        if (!c.isDigit() || c.unicode() > 127)
            return std::nullopt;
    bool ok = false;
    const int v = t.toInt(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}
} // namespace

std::optional<QDate> FollowUpSelection::dateOf(const QString &selection)
{
    const QStringList fields = selection.split(QLatin1Char('|'));
    const QString dateField = (isCalendar(fields[0]) && fields.size() > 1) ? fields[1] : fields[0];
    const QStringList parts = dateField.split(QLatin1Char('/'));
    if (parts.size() != 3)
        return std::nullopt;
    const auto d = wholeNumber(parts[0]), m = wholeNumber(parts[1]), y = wholeNumber(parts[2]);
    if (!d || !m || !y)
        return std::nullopt;
    const QDate date(*y, *m, *d); // QDate keeps an impossible date invalid; no roll-over
    if (!date.isValid())
        return std::nullopt;
    return date;
}

QString FollowUpSelection::formatDisplay(const std::optional<QString> &selection, const QStringList &items)
{
    const QString s = selection.value_or(QString()).trimmed();
    const QStringList fields = s.split(QLatin1Char('|'));
    QString datePart;
    if (!s.isEmpty() && fields.size() > 1) {
        if (isCalendar(fields[0]) && fields.size() > 2) {
            datePart = fields[2].trimmed();
        } else if (fields.size() > 2) {
            bool ok = false;
            const int n = fields[1].trimmed().toInt(&ok);
            const QString unit = fields[2].trimmed();
            if (ok && n > 0 && !unit.isEmpty())
                datePart = fields[1].trimmed() + QLatin1Char(' ') + unit + QStringLiteral(" পর");
        }
    }
    QStringList kept;
    for (const QString &item : items)
        if (!item.trimmed().isEmpty())
            kept << item.trimmed();
    const QString itemPart = kept.join(QStringLiteral(", "));
    if (datePart.isEmpty())
        return itemPart.isEmpty() ? QString() : QStringLiteral("__________ ") + itemPart;
    if (itemPart.isEmpty())
        return datePart;
    const bool calendar = s.startsWith(QLatin1String("CALENDAR|")) || s.startsWith(QLatin1String("CALENDAR_DAY|"));
    return datePart + (calendar ? QStringLiteral(" : ") : QStringLiteral(", ")) + itemPart;
}

} // namespace orvanta
