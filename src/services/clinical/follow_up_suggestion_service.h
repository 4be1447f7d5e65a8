#pragma once
// Follow-up intervals suggested from a prescription's diagnoses and the chronic-medicine
// monitoring findings. The suggestion tables live behind this interface.

#include "models/prescription/follow_up_group.h"
#include "services/safety/chronic_med_monitoring_service.h"

#include <QList>
#include <QStringList>

namespace orvanta {

class FollowUpSuggestionService
{
public:
    virtual ~FollowUpSuggestionService() = default;
    // Most fitting group first; empty when nothing fits.
    virtual QList<FollowUpGroup> suggest(const QStringList &diagnoses,
                                         const QList<ChronicMonitoringFinding> &findings) const = 0;
};

} // namespace orvanta
