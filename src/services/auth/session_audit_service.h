#pragma once
// The local, encrypted trail of account-wide sign-out events ("logout_all") in the box
// "session_audit_log": one box for the machine, encrypted under the master key, integer keys
// in recording order, at most 500 entries (the oldest go first). Nothing reads it back.
//
// Closed until init() succeeds; before that, and after a failed init, _log does nothing.
// Event loop thread only.

#include "hoardex/box/box.h"
#include "models/audit/session_audit_entry.h"

#include <QCoro/QCoroTask>

#include <memory>

namespace orvanta {

class EncryptionKeyManager;
class SafeHoardex;

class SessionAuditService
{
public:
    static constexpr const char *kBoxName = "session_audit_log";
    static constexpr const char *kLogoutAll = "logout_all";
    static constexpr int kMaxEntries = 500;

    struct Deps
    {
        SafeHoardex &opener;
        EncryptionKeyManager &keys;
    };
    explicit SessionAuditService(Deps deps) : _deps(deps) {}

    // Registers the adapter (once), obtains the master key and opens the box. Throws when
    // the key or the box is unavailable.
    QCoro::Task<void> init();
    // Appends one "logout_all" entry and trims the trail to 500 entries. Callers do not
    // wait for it; a failure reaches the task only.
    QCoro::Task<void> _log();

    bool isOpen() const { return _box && _box->isOpen(); }
    std::shared_ptr<hoardex::Box<SessionAuditEntry>> box() const { return _box; }

private:
    Deps _deps;
    std::shared_ptr<hoardex::Box<SessionAuditEntry>> _box;
};

} // namespace orvanta
