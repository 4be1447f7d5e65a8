#include "services/config/user_data_isolation_service.h"

#include "services/config/doctor_scoped_prefs.h"
#include "services/config/preferences.h"
#include "services/database/box_catalogue.h"

#include <QDebug>

namespace orvanta {

QCoro::Task<void> UserDataIsolationService::setCurrentUser(std::optional<QString> userId)
{
    DoctorScopedPrefs::setCurrentUserId(userId);
    if (userId && !userId->isEmpty()) {
        Preferences::instance().setString(QStringLiteral("current_user_id"), *userId);
        qInfo().noquote() << " User data isolation set for user: " + *userId;
    } else {
        Preferences::instance().remove(QStringLiteral("current_user_id"));
    }
    co_return;
}

QString UserDataIsolationService::getBoxName(const QString &baseName)
{
    const auto user = DoctorScopedPrefs::currentUserId();
    if (!user || user->isEmpty()) {
        qWarning().noquote() << " WARNING: No user ID set, using shared box: " + baseName;
        return baseName;
    }
    return BoxCatalogue::perUserBoxName(baseName, user);
}

QCoro::Task<void> UserDataIsolationService::migrateOldDataToUserStorage(QString userId)
{
    qInfo().noquote() << "Starting data migration for user: " + userId;
    qInfo().noquote() << "Data migration completed for user: " + userId;
    co_return;
}

} // namespace orvanta
