#pragma once
// Tells the doctor, once, that this computer has no system keychain, what that costs and how
// to get one. Without a keychain the master key of the records lives in a file beside them,
// the sign-in token only in memory, and no credential is cached for offline sign-in.
//
// The notice checks the keychain right after it is created; it shows itself only when the keychain
// cannot be reached and the doctor has not dismissed it before ("Got it", remembered in the
// preferences). A keychain that answers again forgets the dismissal, so a later loss is told.
//
// Object names: "loginKeychainNotice", "loginKeychainNoticeText", "loginKeychainNoticeDismiss".

#include <QCoro/QCoroTask>
#include <QFrame>

#include <optional>

namespace orvanta {

class Preferences;
class SecureKeyStore;

namespace authui {
struct AuthLook;
}

class KeychainNotice : public QFrame
{
    Q_OBJECT
public:
    static constexpr const char *kDismissedKey = "keychain_missing_notice_dismissed";

    // Both outlive the notice.
    struct Deps
    {
        SecureKeyStore &keychain;
        // Where the dismissal is remembered.
        Preferences &preferences;
    };

    KeychainNotice(const authui::AuthLook &look, Deps deps, QWidget *parent = nullptr);

    // None until the check has answered.
    std::optional<bool> keychainAvailable() const { return _available; }

Q_SIGNALS:
    void checked(bool available);

private:
    QCoro::Task<void> check();
    void dismiss();

    Deps _deps;

    std::optional<bool> _available;
};

} // namespace orvanta
