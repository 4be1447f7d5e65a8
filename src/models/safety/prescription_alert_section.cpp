#include "models/safety/prescription_alert_section.h"

namespace orvanta {

bool sameIdsAndCounts(const QList<PrescriptionAlertSection> &a, const QList<PrescriptionAlertSection> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a.at(i).id != b.at(i).id || a.at(i).count != b.at(i).count)
            return false;
    return true;
}

} // namespace orvanta
