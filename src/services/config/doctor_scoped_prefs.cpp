#include "services/config/doctor_scoped_prefs.h"

namespace orvanta {

namespace {

std::optional<QString> &currentUser()
{
    static std::optional<QString> id;
    return id;
}

} // namespace

QString DoctorScopedPrefs::key(const QString &bareKey)
{
    const auto &id = currentUser();
    if (!id || id->isEmpty())
        return bareKey;
    return QStringLiteral("u_") + *id + QLatin1Char('_') + bareKey;
}

void DoctorScopedPrefs::setCurrentUserId(const std::optional<QString> &userId)
{
    currentUser() = userId;
}

std::optional<QString> DoctorScopedPrefs::currentUserId()
{
    return currentUser();
}

} // namespace orvanta
