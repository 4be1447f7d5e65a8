#include "services/clinical/follow_up_suggestion_service.h"

namespace orvanta {

int FollowUpGroup::days() const
{
    if (dateUnit == QStringLiteral("সপ্তাহ"))
        return daysAfter * 7;
    if (dateUnit == QStringLiteral("মাস"))
        return daysAfter * 30;
    if (dateUnit == QStringLiteral("বছর"))
        return daysAfter * 365;
    return daysAfter;
}

} // namespace orvanta
