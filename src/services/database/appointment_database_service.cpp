#include "services/database/appointment_database_service.h"

#include "services/database/box_catalogue.h"
#include "services/database/safe_hoardex.h"
#include "services/session/doctor_session_holder.h"

#include <stdexcept>

namespace orvanta {

AppointmentDatabaseService::AppointmentDatabaseService(StoreDeps deps) : _deps(std::move(deps)) {}

QString AppointmentDatabaseService::_appointmentsBoxName() const
{
    return BoxCatalogue::nameFor(QString::fromLatin1(box_names::kAppointments), _requireUser());
}

QCoro::Task<void> AppointmentDatabaseService::init()
{
    auto &engine = _deps.opener.engine();
    if (!engine.isAdapterRegistered(record_type::kSavedAppointment))
        engine.registerAdapter(std::make_shared<SavedAppointmentAdapter>());
    if (!engine.isAdapterRegistered(record_type::kSavedAppointmentStats))
        engine.registerAdapter(std::make_shared<SavedAppointmentStatsAdapter>());
    // Without a doctor the names would fall back to the shared base boxes.
    const QString user = _requireUser();
    const QByteArray key = co_await database_detail::keyOf(_deps.masterKey);
    co_await BoxCatalogue::open<SavedAppointment>(_deps.opener, QString::fromLatin1(box_names::kAppointments), user,
                                                  key);
    co_await BoxCatalogue::open<SavedAppointmentStats>(_deps.opener, QString::fromLatin1(box_names::kAppointmentStats),
                                                       user, key);
}

QString AppointmentDatabaseService::_requireUser() const
{
    const auto user = _deps.doctor.userId();
    if (!user)
        throw std::runtime_error("AppointmentDatabaseService: no signed-in doctor");
    return *user;
}

std::shared_ptr<hoardex::Box<SavedAppointment>> AppointmentDatabaseService::_getAppointmentsBox() const
{
    return _deps.opener.engine().box<SavedAppointment>(_appointmentsBoxName());
}

bool AppointmentDatabaseService::hasAppointment(qint64 id) const { return _getAppointmentsBox()->containsKey(id); }

QCoro::Task<void> AppointmentDatabaseService::updateAppointmentStatus(qint64 id)
{
    auto box = _getAppointmentsBox();
    auto appointment = box->get(id);
    if (!appointment)
        co_return;
    appointment->status = QStringLiteral("completed");
    appointment->pendingSync = true;
    co_await box->put(id, appointment);
}

} // namespace orvanta
