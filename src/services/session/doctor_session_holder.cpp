#include "services/session/doctor_session_holder.h"

namespace orvanta {

DoctorSessionHolder::DoctorSessionHolder(QObject *parent) : QObject(parent) {}

std::optional<QString> DoctorSessionHolder::userId() const
{
    if (!_current)
        return std::nullopt;
    return _current->userId();
}

bool DoctorSessionHolder::isCurrent(const DoctorSession &session) const
{
    return _current && _current->userId() == session.userId();
}

void DoctorSessionHolder::begin(const QString &userId)
{
    if (userId.trimmed().isEmpty()) {
        end();
        return;
    }
    if (_current && _current->userId() == userId)
        return;
    _current = std::make_shared<const DoctorSession>(userId);
    Q_EMIT changed();
}

void DoctorSessionHolder::end()
{
    if (!_current)
        return;
    _current.reset();
    Q_EMIT changed();
}

} // namespace orvanta
