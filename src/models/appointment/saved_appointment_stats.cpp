#include "models/appointment/saved_appointment_stats.h"

namespace orvanta {

using hoardex::HoardexValue;

std::shared_ptr<SavedAppointmentStats> SavedAppointmentStats::fromStats(const AppointmentStats &stats)
{
    auto s = std::make_shared<SavedAppointmentStats>();
    s->totalAppointments = stats.totalAppointments;
    s->todayPending = stats.todayPending;
    s->todayCompleted = stats.todayCompleted;
    s->todayCancelled = stats.todayCancelled;
    s->cachedAt = QDateTime::currentDateTime();
    return s;
}

AppointmentStats SavedAppointmentStats::toStats() const
{
    return {totalAppointments, todayPending, todayCompleted, todayCancelled};
}

std::shared_ptr<SavedAppointmentStats> SavedAppointmentStatsAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("SavedAppointmentStats"));
    auto s = std::make_shared<SavedAppointmentStats>();
    s->totalAppointments = f.integer(0);
    s->todayPending = f.integer(1);
    s->todayCompleted = f.integer(2);
    s->todayCancelled = f.integer(3);
    s->cachedAt = f.dateTime(4);
    return s;
}

void SavedAppointmentStatsAdapter::write(hoardex::BinaryWriter &writer, const SavedAppointmentStats &s) const
{
    RecordFieldWriter w(writer, record_field_count::kSavedAppointmentStats);
    w.field(0, HoardexValue(s.totalAppointments));
    w.field(1, HoardexValue(s.todayPending));
    w.field(2, HoardexValue(s.todayCompleted));
    w.field(3, HoardexValue(s.todayCancelled));
    w.field(4, HoardexValue(s.cachedAt));
}

} // namespace orvanta
