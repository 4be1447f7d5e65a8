#include "models/medicine/injection_route.h"

namespace orvanta {

const QList<InjectionRoute> &InjectionRoute::all()
{
    static const QList<InjectionRoute> kRoutes{
        {QStringLiteral("SC"), QStringLiteral("Subcutaneous"), QStringLiteral("চামড়ার নিচে ")},
        {QStringLiteral("IM"), QStringLiteral("Intramuscular"), QStringLiteral("মাংসে ")},
        {QStringLiteral("IV"), QStringLiteral("Intravenous"), QStringLiteral("শিরায় ")},
        {QStringLiteral("ID"), QStringLiteral("Intradermal"), QStringLiteral("চামড়ায় ")},
    };
    return kRoutes;
}

std::optional<InjectionRoute> InjectionRoute::getByCode(const QString &code)
{
    for (const InjectionRoute &r : all()) {
        if (r.code.compare(code, Qt::CaseInsensitive) == 0)
            return r;
    }
    return std::nullopt;
}

QString InjectionRoute::shownRoute(const ScheduleRowData &row, bool english, const QStringList &routeOptions)
{
    if (!row.route.isEmpty())
        return row.route;
    if (row.interval.isEmpty())
        return QString();
    if (const auto route = getByCode(row.interval))
        return english ? route->label : route->labelBn;
    return routeOptions.contains(row.interval) ? row.interval : QString();
}

} // namespace orvanta
