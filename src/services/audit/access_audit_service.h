#pragma once
// The local trail of patient-record views in the box "access_audit_log" (named and encrypted
// as the box catalogue says: one per signed-in doctor; integer keys in recording order, at most
// 10000 events).
//
// The trail never holds a patient id, not even a plain digest of one (short ids are easy to
// guess and hash): `patientHash` is the first 16 hex digits of HMAC-SHA256 of the id under the
// audit key derived from the master key (auditHmacKey), never the key that encrypts values.
// Events recorded before that key existed keep their digests under the master key itself:
// nothing compares digests across events, and an HMAC cannot be recomputed without the id.
// While no master key is available a view is not recorded.

#include "hoardex/box/box.h"
#include "services/audit/access_event.h"

#include <QCoro/QCoroTask>
#include <QList>

#include <memory>

namespace orvanta {

class DoctorSessionHolder;
class EncryptionKeyManager;
class SafeHoardex;

class AccessAuditService
{
public:
    static constexpr const char *kBoxName = "access_audit_log";
    static constexpr int kMaxEvents = 10000;
    static constexpr int kRecentLimit = 100;

    struct Deps
    {
        const DoctorSessionHolder &doctor;
        SafeHoardex &opener;
        EncryptionKeyManager &keys;
    };
    explicit AccessAuditService(Deps deps);

    // Registers the adapter (once) and opens the current doctor's box. Throws when the box
    // cannot be opened.
    QCoro::Task<void> init();
    // Records one view of the patient; nothing before init. Reopens the box first when the
    // signed-in doctor changed since.
    QCoro::Task<void> log(QString patientId);
    // Up to 100 events of the current doctor, newest first; empty while his box is not open.
    QList<std::shared_ptr<AccessEvent>> recent() const;
    bool isOpen() const;

    // The digest stored for a patient id, or empty when no master key is available.
    QString patientHash(const QString &patientId) const;

private:
    std::optional<QString> currentUser() const;
    QCoro::Task<void> openFor(std::optional<QString> userId);

    Deps _deps;
    std::shared_ptr<hoardex::Box<AccessEvent>> _box;
    std::optional<QString> _boxUser;
    bool _initialised = false;
};

} // namespace orvanta
