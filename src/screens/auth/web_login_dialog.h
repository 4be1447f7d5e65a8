#pragma once
// Browser sign-in with a device code: the backend issues a short user code and a verification
// address, the dialog opens the browser there and waits until the backend hands out the token.
// Closes with the login result of the token ({"success": true, "token", "token_type", "user",
// "auth_method"}); every other way of closing gives no result and cancels the device
// authorisation.
//
// Views, the first that applies: loading, waiting (no error, or still waiting), error.
//
// When no browser could be opened the waiting view says so and shows the address to open by
// hand, with a copy button; the code stays.
//
// Object names: "webLoginDialog", "webLoginViews" (a QStackedWidget with "webLoginLoadingView",
// "webLoginWaitingView", "webLoginErrorView"), "webLoginTimeChip", "webLoginTimeText",
// "webLoginBrowserText", "webLoginAddressBox" with "webLoginAddress" and
// "webLoginCopyAddressButton", "webLoginCodeBox" (clickable: copies the code), "webLoginUserCode",
// "webLoginErrorText", "webLoginCancelButton", "webLoginOpenBrowserButton",
// "webLoginErrorCancelButton", "webLoginTryAgainButton"; message bars "webLoginCopiedMessage",
// "webLoginBrowserMessage".

#include "screens/auth/auth_dialog.h"

#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QFrame;
class QLabel;
class QStackedWidget;
class QTimer;

namespace orvanta {

class DeviceAuthService;
namespace authui {
struct AuthLook;
}

class WebLoginDialog : public AuthDialog
{
    Q_OBJECT
public:
    struct Deps
    {
        // Makes the device sign-in service of each new dialog.
        std::function<std::shared_ptr<DeviceAuthService>()> makeService;
        // The length of a countdown second.
        std::chrono::milliseconds second{1000};
    };

    explicit WebLoginDialog(Deps deps, QWidget *parent = nullptr);
    ~WebLoginDialog() override;

    // "05:00", "00:59".
    static QString _formatTime(int seconds);

    enum class View { loading, waiting, error };
    View view() const;
    int remainingSeconds() const { return _remainingSeconds; }
    bool isCountingDown() const;
    DeviceAuthService &service() { return *_service; }

protected:
    void showEvent(QShowEvent *event) override;
    void onClosing() override;

private:
    QCoro::Task<void> _startWebLogin();
    void _startCountdown();
    void _copyCode();
    void _copyAddress();
    QString verificationAddress() const;
    QCoro::Task<void> _openBrowserAgain();
    void _cancel();
    void refresh();

    // Shared so that a request in flight outlives a dialog destroyed under it.
    std::shared_ptr<DeviceAuthService> _service;
    const authui::AuthLook *_look;
    std::chrono::milliseconds _second;
    bool _loading = true;
    bool _waiting = false;
    std::optional<QString> _userCode;
    std::optional<QString> _errorMessage;
    int _remainingSeconds = 300;
    bool _started = false;
    bool _browserFailed = false;
    quint64 _generation = 0;

    QTimer *_countdown = nullptr;
    QStackedWidget *_views = nullptr;
    QFrame *_chip = nullptr;
    QLabel *_chipIcon = nullptr;
    QLabel *_chipText = nullptr;
    QLabel *_code = nullptr;
    QLabel *_browserText = nullptr;
    QFrame *_addressBox = nullptr;
    QLabel *_address = nullptr;
    QLabel *_errorText = nullptr;
};

} // namespace orvanta
