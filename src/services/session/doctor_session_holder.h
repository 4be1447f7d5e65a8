#pragma once
// Which doctor is signed in: the current DoctorSession, or none. Sign-in starts a session,
// sign-out ends it; `changed` follows every change.
//
// Code that keeps a doctor's data receives the holder and takes current() once at the start
// of an operation, binding the operation to that doctor. One holder per process, owned by the
// composition root; event loop thread only.

#include "services/session/doctor_session.h"

#include <QObject>

#include <optional>

namespace orvanta {

class DoctorSessionHolder : public QObject
{
    Q_OBJECT
public:
    explicit DoctorSessionHolder(QObject *parent = nullptr);

    // The signed-in doctor's session; null while nobody is signed in.
    DoctorSessionPtr current() const { return _current; }
    // The current session's user id; nothing while nobody is signed in.
    std::optional<QString> userId() const;
    // Whether `session` is still the signed-in doctor's (the same doctor signed in again
    // keeps his session).
    bool isCurrent(const DoctorSession &session) const;

    // Sign-in: the doctor `userId` is signed in from now on. The same doctor keeps his
    // session; an id that is empty or blank is the same as end().
    void begin(const QString &userId);
    // Sign-out: nobody is signed in.
    void end();

Q_SIGNALS:
    void changed();

private:
    DoctorSessionPtr _current;
};

} // namespace orvanta
