#pragma once
// Where a doctor signs in: identifier and password, QR code from the mobile app, or the web
// browser (device code). Every successful sign-in is announced (signedIn); whoever listens
// replaces the screen with the dashboard. The screen redraws whenever the AuthProvider
// notifies.
//
// Object names: "loginScreen", "loginBrandPanel", "loginLogo", "loginPicture",
// "loginIdentifierField", "loginIdentifierError", "loginQrIconAction" (a QAction in the
// identifier field), "loginPasswordField", "loginPasswordError", "loginPasswordToggle"
// (a QAction in the password field), "loginErrorBox", "loginErrorMessage", "loginErrorTip",
// "loginErrorSessions", "loginButton", "loginWebButton", "loginQrButton", the keychain notice
// (keychain_notice.h), "loginFooterRecords"; message bars "loginMessageBar".

#include "screens/auth/keychain_notice.h"
#include "screens/auth/qr_login_dialog.h"
#include "screens/auth/web_login_dialog.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpacerItem;
class QVBoxLayout;

namespace orvanta {

class AuthDialog;
class LoginBrandPanel;
class AuthProvider;
class AuthV2Service;
namespace authui {
class BusySpinner;
struct AuthLook;
}

class LoginScreen : public QWidget
{
    Q_OBJECT
public:
    struct Deps
    {
        // Outlives the screen.
        AuthProvider &auth;
        // The picture the doctor chose for this screen, when he chose one; null: none.
        std::function<QCoro::Task<std::optional<QString>>()> customPicture;
        KeychainNotice::Deps keychain;
        QrLoginDialog::Timing qr;
        WebLoginDialog::Deps web;
        // Ends sessions when the backend refuses a sign-in for too many of them.
        std::shared_ptr<AuthV2Service> sessions;
        // The assets folder the brand panel's pictures are read from.
        QString assets;
    };

    explicit LoginScreen(Deps deps, QWidget *parent = nullptr);
    ~LoginScreen() override;

    bool isPasswordHidden() const { return _passwordHidden; }
    std::optional<QString> customPicturePath() const { return _customPicturePath; }

Q_SIGNALS:
    // A sign-in has succeeded.
    void signedIn();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QCoro::Task<void> loadCustomPicture();
    bool validate();
    QCoro::Task<void> _handleLogin();
    QCoro::Task<void> _handleQrLogin();
    QCoro::Task<void> _handleWebLogin();
    // The shared second half of the QR and browser sign-ins.
    QCoro::Task<void> finishDialogSignIn(AuthDialog *dialog, QString kind);
    // Hands a finished sign-in to the provider (storing its token first when asked) and says
    // why it failed while the screen lives; true when signed in. The sign-in goes on when the
    // screen has closed meanwhile.
    QCoro::Task<bool> completeSignIn(QJsonObject result, bool storeToken);
    void refresh();
    void refreshPicture();
    void updateTopGap();
    void togglePasswordHidden();
    void showRedBar(const QString &title, const QString &detail, int ms);

    Deps _deps;
    AuthProvider &_auth;
    // The theme's colours where the screen opened.
    const authui::AuthLook *_look;
    bool _passwordHidden = true;
    std::optional<QString> _customPicturePath;
    bool _firstShow = true;

    LoginBrandPanel *_brandPanel = nullptr;
    QWidget *_column = nullptr;
    QVBoxLayout *_rightLayout = nullptr;
    QSpacerItem *_topGap = nullptr;
    int _restingHeight = 0;
    QLineEdit *_identifier = nullptr;
    QLabel *_identifierError = nullptr;
    QLineEdit *_password = nullptr;
    QLabel *_passwordError = nullptr;
    QAction *_qrAction = nullptr;
    QAction *_eyeAction = nullptr;
    QFrame *_errorBox = nullptr;
    QLabel *_errorMessage = nullptr;
    QLabel *_errorTip = nullptr;
    QLabel *_errorSessions = nullptr;
    QPushButton *_loginButton = nullptr;
    authui::BusySpinner *_loginSpinner = nullptr;
    QPushButton *_webButton = nullptr;
    QPushButton *_qrButton = nullptr;
};

} // namespace orvanta
