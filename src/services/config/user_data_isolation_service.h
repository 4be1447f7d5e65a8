#pragma once
// The signed-in user of this process and the per-user names of his boxes. The user id is the
// one DoctorScopedPrefs holds; box names follow the box catalogue's rule.

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace orvanta {

class UserDataIsolationService
{
public:
    // Sets (or, with nullopt, clears) the current user and mirrors it in the preference
    // "current_user_id", which nothing reads back.
    static QCoro::Task<void> setCurrentUser(std::optional<QString> userId);
    // The per-user name while a user is set; otherwise the base name, with a warning line.
    static QString getBoxName(const QString &baseName);
    // Moves nothing; kept for the sign-in flow's log lines.
    static QCoro::Task<void> migrateOldDataToUserStorage(QString userId);
};

} // namespace orvanta
