#pragma once
// QR sign-in: shows a one-time token from the backend as a QR code with a countdown and checks
// every 2 s until the phone confirms. Closes with {"success": true, "token", "user"} when the
// phone confirmed; every other way of closing (the close button, Escape) gives no result.
// Closing in any way stops the countdown and the status checks.
//
// Views, the first that applies: generating, error (a message is set), expired, code.
//
// Object names: "qrLoginDialog", "qrLoginCloseButton", "qrLoginViews" (a QStackedWidget with
// "qrLoginGeneratingView", "qrLoginErrorView", "qrLoginExpiredView", "qrLoginCodeView"),
// "qrLoginErrorText", "qrLoginTryAgainButton", "qrLoginGenerateNewButton", "qrLoginQrCode"
// (a QrCodeView), "qrLoginExpiryChip", "qrLoginExpiryText".

#include "screens/auth/auth_dialog.h"
#include "services/auth/desktop_qr_login_service.h"

#include <QPointer>
#include <QString>

#include <chrono>
#include <optional>

class QFrame;
class QLabel;
class QStackedWidget;
class QTimer;

namespace orvanta {

class QrStatusPoll;
namespace authui {
class QrCodeView;
}

class QrLoginDialog : public AuthDialog
{
    Q_OBJECT
public:
    struct Timing
    {
        // The length of a countdown second.
        std::chrono::milliseconds second{1000};
        // The period of the status checks.
        std::chrono::milliseconds pollPeriod = DesktopQrLoginService::kPollPeriod;
    };

    explicit QrLoginDialog(Timing timing, QWidget *parent = nullptr);
    ~QrLoginDialog() override;

    // "3:00", "1:05", "0:09".
    static QString _formatTime(int seconds);

    enum class View { generating, error, expired, code };
    View view() const;
    int remainingSeconds() const { return _remainingSeconds; }
    bool isCountingDown() const;
    bool isPolling() const;

protected:
    void showEvent(QShowEvent *event) override;
    void onClosing() override;

private:
    QCoro::Task<void> _generateQrCode();
    void _startCountdown();
    void _startPolling();
    void stopCountdown();
    void cancelPolling();
    void onStatus(const QJsonObject &status);
    void refresh();

    Timing _timing;
    std::optional<QString> _qrToken;
    std::optional<QString> _sessionSecret;
    std::optional<QString> _qrPayload;
    int _remainingSeconds = 180;
    bool _generating = true;
    std::optional<QString> _errorMessage;
    bool _expired = false;
    bool _started = false;
    quint64 _generation = 0; // a newer request makes an older answer stale

    QTimer *_countdown = nullptr;
    QPointer<QrStatusPoll> _subscription;

    QStackedWidget *_views = nullptr;
    QLabel *_errorText = nullptr;
    authui::QrCodeView *_qr = nullptr;
    QFrame *_chip = nullptr;
    QLabel *_chipIcon = nullptr;
    QLabel *_chipText = nullptr;
};

} // namespace orvanta
