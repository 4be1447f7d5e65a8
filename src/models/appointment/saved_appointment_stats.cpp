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

namespace {

enum class SavedAppointmentStatsField : quint8 {
    totalAppointments = 0,
    todayPending = 1,
    todayCompleted = 2,
    todayCancelled = 3,
    cachedAt = 4,
};

} // namespace

std::shared_ptr<SavedAppointmentStats> SavedAppointmentStatsAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("SavedAppointmentStats"));
    auto s = std::make_shared<SavedAppointmentStats>();
    s->totalAppointments = f.integer(SavedAppointmentStatsField::totalAppointments);
    s->todayPending = f.integer(SavedAppointmentStatsField::todayPending);
    s->todayCompleted = f.integer(SavedAppointmentStatsField::todayCompleted);
    s->todayCancelled = f.integer(SavedAppointmentStatsField::todayCancelled);
    s->cachedAt = f.dateTime(SavedAppointmentStatsField::cachedAt);
    return s;
}

void SavedAppointmentStatsAdapter::write(hoardex::BinaryWriter &writer, const SavedAppointmentStats &s) const
{
    RecordFieldWriter w(writer, record_field_count::kSavedAppointmentStats);
    w.field(SavedAppointmentStatsField::totalAppointments, HoardexValue(s.totalAppointments));
    w.field(SavedAppointmentStatsField::todayPending, HoardexValue(s.todayPending));
    w.field(SavedAppointmentStatsField::todayCompleted, HoardexValue(s.todayCompleted));
    w.field(SavedAppointmentStatsField::todayCancelled, HoardexValue(s.todayCancelled));
    w.field(SavedAppointmentStatsField::cachedAt, HoardexValue(s.cachedAt));
}

} // namespace orvanta
