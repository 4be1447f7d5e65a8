#pragma once
// The day's appointment counts, cached under the key "current" in the box "appointment_stats".

#include "models/appointment/appointment_stats.h"
#include "models/record_adapter.h"
#include "models/record_type_ids.h"

#include "hoardex/object/hoardex_object.h"

#include <QDateTime>

namespace orvanta {

class SavedAppointmentStats : public hoardex::HoardexObject
{
public:
    qint64 totalAppointments = 0;
    qint64 todayPending = 0;
    qint64 todayCompleted = 0;
    qint64 todayCancelled = 0;
    QDateTime cachedAt;

    // The counts, cached now.
    static std::shared_ptr<SavedAppointmentStats> fromStats(const AppointmentStats &stats);
    AppointmentStats toStats() const;
};

class SavedAppointmentStatsAdapter final
    : public RecordAdapter<SavedAppointmentStats, record_type::kSavedAppointmentStats>
{
public:
    std::shared_ptr<SavedAppointmentStats> read(hoardex::BinaryReader &reader) const override;
    void write(hoardex::BinaryWriter &writer, const SavedAppointmentStats &value) const override;
};

} // namespace orvanta
