#pragma once
// The signed-in doctor: made at sign-in, dropped at sign-out. Everything that keeps one
// doctor's data names it through here: his preference keys and the names of his own boxes.
//
// A session is immutable and shared: an operation takes the current one once, at its start,
// and keeps working for that doctor even when another signs in meanwhile (it can tell with
// DoctorSessionHolder::isCurrent).

#include <QString>

#include <memory>
#include <optional>

namespace orvanta {

class DoctorSession
{
public:
    // `userId` is the backend's id of the doctor; never empty.
    explicit DoctorSession(QString userId);

    const QString &userId() const { return _userId; }

    // "u_" + user id + "_" + the bare key: the doctor's own copy of a preference.
    QString prefKey(const QString &bareKey) const;
    // The doctor's own name of a box (BoxCatalogue::perUserBoxName).
    QString boxName(const QString &baseName) const;
    // The name to open for a catalogued base name: his own when the catalogue makes the box
    // per user, the base name otherwise (BoxCatalogue::nameFor).
    QString catalogueName(const QString &baseName) const;

    // The key as `session` scopes it: his own while there is a session, the bare key while
    // nobody is signed in (settings then apply to the machine).
    static QString prefKeyFor(const DoctorSession *session, const QString &bareKey);

private:
    QString _userId;
};

using DoctorSessionPtr = std::shared_ptr<const DoctorSession>;

} // namespace orvanta
