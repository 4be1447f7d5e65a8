#pragma once
// The four injection routes by code, and the route an injection row shows: older rows kept
// the route's code in their interval field instead of the route.

#include "models/medicine/schedules/schedule_row_data.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvanta {

struct InjectionRoute
{
    QString code;
    QString label;
    QString labelBn; // ends in a blank, which is part of the stored text

    static const QList<InjectionRoute> &all();
    // Ignoring case; "S.C." is no code.
    static std::optional<InjectionRoute> getByCode(const QString &code);
    // The row's route; else the route named by a code in its interval; else an interval that
    // is one of the remembered routes; else nothing.
    static QString shownRoute(const ScheduleRowData &row, bool english, const QStringList &routeOptions);
};

} // namespace orvanta
