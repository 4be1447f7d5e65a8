#include "models/medicine/pre_medication_link.h"

#include "utils/bangla_number.h"

#include <QSet>

namespace orvanta::pre_medication {

const QList<OffsetUnit> &units()
{
    static const QList<OffsetUnit> all{
        {QStringLiteral("min"), 1, QStringLiteral("Minutes"), QStringLiteral("minute"), QStringLiteral("minutes")},
        {QStringLiteral("hr"), 60, QStringLiteral("Hours"), QStringLiteral("hour"), QStringLiteral("hours")},
        {QStringLiteral("day"), 1440, QStringLiteral("Days"), QStringLiteral("day"), QStringLiteral("days")},
        {QStringLiteral("month"), 43200, QStringLiteral("Months"), QStringLiteral("month"), QStringLiteral("months")},
        {QStringLiteral("year"), 525600, QStringLiteral("Years"), QStringLiteral("year"), QStringLiteral("years")},
    };
    return all;
}

const OffsetUnit &unit(const QString &key)
{
    for (const OffsetUnit &u : units())
        if (u.key == key)
            return u;
    return units().first();
}

QString unitFor(int minutes)
{
    for (const char *key : {"year", "month", "day", "hr"}) {
        const OffsetUnit &u = unit(QString::fromLatin1(key));
        if (minutes >= u.minutes && minutes % u.minutes == 0)
            return u.key;
    }
    return QStringLiteral("min");
}

int displayValue(int minutes, const QString &unitKey) { return minutes / unit(unitKey).minutes; }

std::optional<int> readOffset(const QString &text, QString *error)
{
    if (text.trimmed().isEmpty())
        return 0;
    if (const auto n = BanglaNumber::readInt(text))
        return n;
    if (error)
        *error = QStringLiteral("The offset must be a whole number (for example 30 or ৩০).");
    return std::nullopt;
}

bool wouldCycle(const QString &candidateId, const Medicine &source, const QList<Medicine> &candidates)
{
    if (candidateId == source.id)
        return true;
    QSet<QString> seen{source.id};
    QString current = candidateId;
    for (int round = 0; round < 5; ++round) {
        if (seen.contains(current))
            return true;
        seen.insert(current);
        const Medicine *line = &source;
        for (const Medicine &c : candidates)
            if (c.id == current) {
                line = &c;
                break;
            }
        if (!line->premedForId)
            return false;
        if (*line->premedForId == source.id)
            return true;
        current = *line->premedForId;
    }
    return true;
}

QList<Medicine> offeredTargets(const Medicine &source, const QList<Medicine> &candidates)
{
    QList<Medicine> out;
    for (const Medicine &c : candidates)
        if (c.id != source.id && !wouldCycle(c.id, source, candidates))
            out.append(c);
    return out;
}

QString lineLabel(const Medicine &line)
{
    return line.type + QLatin1Char(' ') + (line.name.isEmpty() ? line.genericName : line.name);
}

QString generatedText(const Medicine *target, int number, const QString &unitKey, const QString &relation)
{
    if (!target)
        return {};
    const QString label = target->genericName.isEmpty() ? target->name : target->genericName;
    QString offset;
    if (number >= 1) {
        const OffsetUnit &u = unit(unitKey);
        offset = QString::number(number) + QLatin1Char(' ') + (number == 1 ? u.singular : u.plural) + QLatin1Char(' ');
    }
    return QStringLiteral("Premed: ") + offset + relation + QLatin1Char(' ') + label;
}

} // namespace orvanta::pre_medication
