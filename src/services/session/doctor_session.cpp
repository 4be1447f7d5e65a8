#include "services/session/doctor_session.h"

#include "services/database/box_catalogue.h"

namespace orvanta {

DoctorSession::DoctorSession(QString userId) : _userId(std::move(userId))
{
    Q_ASSERT_X(!_userId.isEmpty(), "DoctorSession", "a session always names its doctor");
}

QString DoctorSession::prefKey(const QString &bareKey) const
{
    return QStringLiteral("u_") + _userId + QLatin1Char('_') + bareKey;
}

QString DoctorSession::boxName(const QString &baseName) const
{
    return BoxCatalogue::perUserBoxName(baseName, _userId);
}

QString DoctorSession::catalogueName(const QString &baseName) const { return BoxCatalogue::nameFor(baseName, _userId); }

QString DoctorSession::prefKeyFor(const DoctorSession *session, const QString &bareKey)
{
    return session ? session->prefKey(bareKey) : bareKey;
}

} // namespace orvanta
