#include "services/database/prescription_periods.h"

#include "models/prescription/saved_prescription.h"

namespace orvanta::PrescriptionPeriods {

QDateTime weekStart(const QDate &day)
{
    return QDateTime(day.addDays(1 - day.dayOfWeek()), QTime(0, 0));
}

QList<PrescriptionPtr> todays(const QList<PrescriptionPtr> &all, const QDateTime &now)
{
    const QDateTime start(now.date(), QTime(0, 0));
    const QDateTime end = start.addDays(1);
    QList<PrescriptionPtr> out;
    for (const auto &p : all) {
        const QDateTime created = p ? p->createdAt.toLocalTime() : QDateTime();
        if (created.isValid() && created > start && created < end)
            out.append(p);
    }
    return out;
}

QList<PrescriptionPtr> thisWeeks(const QList<PrescriptionPtr> &all, const QDateTime &now)
{
    const QDateTime start = weekStart(now.date());
    QList<PrescriptionPtr> out;
    for (const auto &p : all) {
        const QDateTime created = p ? p->createdAt.toLocalTime() : QDateTime();
        if (created.isValid() && created >= start && created <= now)
            out.append(p);
    }
    return out;
}

} // namespace orvanta::PrescriptionPeriods
