#pragma once
// Sets and clears the signed-in doctor: starts or ends his session in the holder and mirrors
// his id in the preference "current_user_id" (which nothing reads back).

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace orvanta {

class DoctorSessionHolder;
class Preferences;

class UserDataIsolationService
{
public:
    struct Deps
    {
        Preferences &prefs;
        DoctorSessionHolder &doctor;
    };
    explicit UserDataIsolationService(Deps deps);

    // Sets (or, with nullopt or an empty id, clears) the signed-in doctor.
    QCoro::Task<void> setCurrentUser(std::optional<QString> userId);
    // The signed-in doctor's own name of a box; the base name, with a warning line, while
    // nobody is signed in.
    QString getBoxName(const QString &baseName) const;
    // Moves nothing; kept for the sign-in flow's log lines.
    static QCoro::Task<void> migrateOldDataToUserStorage(QString userId);

private:
    Deps _deps;
};

} // namespace orvanta
