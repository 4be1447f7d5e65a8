// The offline cache side of AppointmentDatabaseService: the stored appointments and counts.
#include "services/database/appointment_database_service.h"

#include "services/database/box_catalogue.h"
#include "services/database/safe_hoardex.h"

namespace orvanta {

namespace {

const QString kStatsKey = QStringLiteral("current");

} // namespace

QString AppointmentDatabaseService::_statsBoxName() const
{
    return BoxCatalogue::nameFor(QString::fromLatin1(box_names::kAppointmentStats), _requireUser());
}

// The box of the signed-in doctor, opened on the way when a write comes first after sign-in.
QCoro::Task<std::shared_ptr<hoardex::Box<SavedAppointment>>> AppointmentDatabaseService::_appointmentsBoxForWrite()
{
    if (!_deps.opener.engine().isBoxOpen(_appointmentsBoxName()))
        co_await init();
    co_return _getAppointmentsBox();
}

QCoro::Task<std::shared_ptr<hoardex::Box<SavedAppointmentStats>>> AppointmentDatabaseService::_statsBoxForWrite()
{
    if (!_deps.opener.engine().isBoxOpen(_statsBoxName()))
        co_await init();
    co_return _getStatsBox();
}

std::shared_ptr<hoardex::Box<SavedAppointmentStats>> AppointmentDatabaseService::_getStatsBox() const
{
    return _deps.opener.engine().box<SavedAppointmentStats>(_statsBoxName());
}

std::optional<QDate> AppointmentDatabaseService::_calendarDay(const QString &appointmentDate)
{
    const QString text = appointmentDate.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    // A bare date has no zone: it is the doctor's own day. A date-time is moved to local time.
    const QDate date = QDate::fromString(text, Qt::ISODate);
    if (date.isValid())
        return date;
    const QDateTime at = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (at.isValid())
        return at.toLocalTime().date();
    return std::nullopt;
}

QList<Appointment> AppointmentDatabaseService::getAllAppointments() const
{
    QList<Appointment> out;
    for (const auto &stored : _getAppointmentsBox()->values())
        if (stored)
            out.append(stored->toAppointment());
    return out;
}

QList<Appointment> AppointmentDatabaseService::getAppointmentsBetween(const QDateTime &start,
                                                                      const QDateTime &end) const
{
    const QDate first = start.toLocalTime().date();
    const QDate last = end.toLocalTime().date();
    QList<Appointment> out;
    for (const auto &stored : _getAppointmentsBox()->values()) {
        if (!stored)
            continue;
        const auto day = _calendarDay(stored->appointmentDate);
        if (day && *day >= first && *day <= last)
            out.append(stored->toAppointment());
    }
    return out;
}

QCoro::Task<void> AppointmentDatabaseService::upsertAppointment(Appointment appointment)
{
    auto box = co_await _appointmentsBoxForWrite();
    const auto stored = box->get(appointment.id);
    // A local change the backend has not confirmed wins over the backend's older view.
    if (stored && stored->pendingSync)
        co_return;
    auto fresh = SavedAppointment::fromAppointment(appointment);
    fresh->cachedAt = _deps.clock();
    co_await box->put(appointment.id, fresh);
}

QCoro::Task<void> AppointmentDatabaseService::upsertAppointments(QList<Appointment> appointments)
{
    for (const auto &appointment : appointments)
        co_await upsertAppointment(appointment);
}

QList<std::shared_ptr<SavedAppointment>> AppointmentDatabaseService::getUnsyncedAppointments() const
{
    QList<std::shared_ptr<SavedAppointment>> out;
    for (const auto &stored : _getAppointmentsBox()->values())
        if (stored && stored->pendingSync)
            out.append(stored);
    return out;
}

QCoro::Task<void> AppointmentDatabaseService::markSynced(qint64 id)
{
    auto box = co_await _appointmentsBoxForWrite();
    auto stored = box->get(id);
    if (!stored)
        co_return;
    stored->pendingSync = false;
    co_await box->put(id, stored);
}

std::optional<AppointmentStats> AppointmentDatabaseService::getStats() const
{
    const auto stored = _getStatsBox()->get(kStatsKey);
    if (!stored)
        return std::nullopt;
    return stored->toStats();
}

QCoro::Task<void> AppointmentDatabaseService::saveStats(AppointmentStats stats)
{
    auto box = co_await _statsBoxForWrite();
    auto record = SavedAppointmentStats::fromStats(stats);
    record->cachedAt = _deps.clock();
    co_await box->put(kStatsKey, record);
}

std::optional<qint64> AppointmentDatabaseService::getCacheAgeMinutes() const
{
    const auto stored = _getStatsBox()->get(kStatsKey);
    if (!stored)
        return std::nullopt;
    return stored->cachedAt.secsTo(_deps.clock()) / 60;
}

QCoro::Task<void> AppointmentDatabaseService::clearCache()
{
    auto appointments = _getAppointmentsBox();
    co_await appointments->clear();
    auto stats = _getStatsBox();
    co_await stats->clear();
}

} // namespace orvanta
