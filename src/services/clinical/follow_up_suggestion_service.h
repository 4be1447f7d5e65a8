#pragma once
// Follow-up intervals suggested from a prescription's diagnoses and the chronic-medicine
// monitoring findings. The suggestion tables live behind this interface.

#include "services/safety/chronic_med_monitoring_service.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace orvanta {

struct FollowUpGroup
{
    QString name;
    QStringList items;
    int daysAfter = 0;
    // A Bangla unit word: "সপ্তাহ" (weeks), "মাস" (months), "বছর" (years); anything else days.
    QString dateUnit;

    // daysAfter counted in days (a month is 30 days, a year 365).
    int days() const;
};

class FollowUpSuggestionService
{
public:
    virtual ~FollowUpSuggestionService() = default;
    // Most fitting group first; empty when nothing fits.
    virtual QList<FollowUpGroup> suggest(const QStringList &diagnoses,
                                         const QList<ChronicMonitoringFinding> &findings) const = 0;
};

} // namespace orvanta
