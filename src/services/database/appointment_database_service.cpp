#include "services/database/appointment_database_service.h"

#include "services/database/box_catalogue.h"
#include "services/database/database_links.h"
#include "services/database/safe_hoardex.h"

#include <stdexcept>

namespace orvanta {

namespace {
QString appointmentsBoxName()
{
    return BoxCatalogue::nameFor(QString::fromLatin1(box_names::kAppointments),
                                 AppointmentDatabaseService::_requireUser());
}
} // namespace

QCoro::Task<void> AppointmentDatabaseService::init()
{
    auto &engine = SafeHoardex::engine();
    if (!engine.isAdapterRegistered(record_type::kSavedAppointment))
        engine.registerAdapter(std::make_shared<SavedAppointmentAdapter>());
    if (!engine.isAdapterRegistered(record_type::kSavedAppointmentStats))
        engine.registerAdapter(std::make_shared<SavedAppointmentStatsAdapter>());
    // Without a doctor the names would fall back to the shared base boxes.
    const QString user = _requireUser();
    const QByteArray key = co_await DatabaseLinks::key();
    co_await BoxCatalogue::open<SavedAppointment>(QString::fromLatin1(box_names::kAppointments), user, key);
    co_await BoxCatalogue::open<SavedAppointmentStats>(QString::fromLatin1(box_names::kAppointmentStats), user, key);
}

QString AppointmentDatabaseService::_requireUser()
{
    const auto user = DatabaseLinks::userId();
    if (!user)
        throw std::runtime_error("AppointmentDatabaseService: no signed-in doctor");
    return *user;
}

std::shared_ptr<hoardex::Box<SavedAppointment>> AppointmentDatabaseService::_getAppointmentsBox()
{
    return SafeHoardex::engine().box<SavedAppointment>(appointmentsBoxName());
}

bool AppointmentDatabaseService::hasAppointment(qint64 id)
{
    return _getAppointmentsBox()->containsKey(id);
}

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
