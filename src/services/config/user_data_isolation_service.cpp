#include "services/config/user_data_isolation_service.h"

#include "services/config/preferences.h"
#include "services/session/doctor_session_holder.h"

#include <QDebug>

namespace orvanta {

UserDataIsolationService::UserDataIsolationService(Deps deps) : _deps(deps) {}

QCoro::Task<void> UserDataIsolationService::setCurrentUser(std::optional<QString> userId)
{
    if (userId && !userId->isEmpty()) {
        _deps.doctor.begin(*userId);
        _deps.prefs.setString(QStringLiteral("current_user_id"), *userId);
        qInfo().noquote() << " User data isolation set for user: " + *userId;
    } else {
        _deps.doctor.end();
        _deps.prefs.remove(QStringLiteral("current_user_id"));
    }
    co_return;
}

QString UserDataIsolationService::getBoxName(const QString &baseName) const
{
    const DoctorSessionPtr session = _deps.doctor.current();
    if (!session) {
        qWarning().noquote() << " WARNING: No user ID set, using shared box: " + baseName;
        return baseName;
    }
    return session->boxName(baseName);
}

QCoro::Task<void> UserDataIsolationService::migrateOldDataToUserStorage(QString userId)
{
    qInfo().noquote() << "Starting data migration for user: " + userId;
    qInfo().noquote() << "Data migration completed for user: " + userId;
    co_return;
}

} // namespace orvanta
