#include "screens/auth/web_login_dialog.h"

#include "screens/auth/auth_widgets.h"
#include "services/auth/device_auth_service.h"
#include "theme/app_tokens.h"
#include "utils/guarded.h"

#include <QClipboard>
#include <QDebug>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace orvanta {

namespace {

const QColor kOrange(0xF5, 0x7C, 0x00);
const QColor kRed(0xD3, 0x2F, 0x2F);
const QColor kGrey(0x6B, 0x72, 0x80);
const QColor kInk(0x1F, 0x29, 0x37);
const QColor kBlue(0x1E, 0x63, 0xD6);
const QColor kGreen(0x2E, 0x7D, 0x32);

std::function<void(DeviceAuthService &)> &serviceSetup()
{
    static std::function<void(DeviceAuthService &)> f;
    return f;
}
int &secondMs()
{
    static int ms = 1000;
    return ms;
}

// Cancels without anyone waiting; the task keeps the service alive until it has finished.
QCoro::Task<void> cancelDetached(std::shared_ptr<DeviceAuthService> service)
{
    co_await service->cancel();
}

// A frame that reports clicks (the code box).
class ClickFrame : public QFrame
{
public:
    ClickFrame(std::function<void()> onClick, QWidget *parent) : QFrame(parent), _onClick(std::move(onClick)) {}

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        QFrame::mouseReleaseEvent(event);
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            _onClick();
    }

private:
    std::function<void()> _onClick;
};

QLabel *centred(const QString &s, const QString &style, QWidget *parent)
{
    auto *l = new QLabel(s, parent);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignCenter);
    l->setStyleSheet(style);
    return l;
}

QPushButton *button(const QString &text, const QString &name, bool primary, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setCursor(Qt::PointingHandCursor);
    b->setMinimumHeight(42);
    b->setStyleSheet(primary ? QStringLiteral("QPushButton { background: %1; color: #FFFFFF; border: none; "
                                              "border-radius: 8px; padding: 8px 18px; font-size: 14px; font-weight: 600; }")
                                   .arg(authui::css(authui::kBrand))
                             : QStringLiteral("QPushButton { background: #FFFFFF; color: #374151; border: 1px solid "
                                              "#D1D5DB; border-radius: 8px; padding: 8px 18px; font-size: 14px; "
                                              "font-weight: 600; }"));
    return b;
}

} // namespace

void WebLoginDialog::setServiceSetupForTesting(std::function<void(DeviceAuthService &)> setup)
{
    serviceSetup() = std::move(setup);
}

void WebLoginDialog::setSecondForTesting(int ms) { secondMs() = ms > 0 ? ms : 1000; }

QString WebLoginDialog::_formatTime(int seconds)
{
    seconds = std::max(0, seconds);
    return QStringLiteral("%1:%2").arg(seconds / 60, 2, 10, QLatin1Char('0')).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

WebLoginDialog::WebLoginDialog(QWidget *parent)
    : AuthDialog(parent), _service(std::make_shared<DeviceAuthService>()), _countdown(new QTimer(this))
{
    if (serviceSetup())
        serviceSetup()(*_service);
    setObjectName(QStringLiteral("webLoginDialog"));
    setWindowTitle(QStringLiteral("Web Login"));
    setFixedWidth(420);
    setStyleSheet(QStringLiteral("QDialog#webLoginDialog { background: #FFFFFF; } QLabel { background: transparent; }"));

    connect(_countdown, &QTimer::timeout, this, [this] {
        if (isClosed() || !_waiting) {
            _countdown->stop();
            return;
        }
        --_remainingSeconds;
        if (_remainingSeconds < 1) {
            _countdown->stop();
            _errorMessage = QStringLiteral("Session expired. Please try again.");
            _waiting = false;
            cancelDetached(_service);
        }
        refresh();
    });

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    _views = new QStackedWidget(this);
    _views->setObjectName(QStringLiteral("webLoginViews"));
    column->addWidget(_views);

    // Loading.
    auto *loading = new QWidget(_views);
    loading->setObjectName(QStringLiteral("webLoginLoadingView"));
    auto *l = new QVBoxLayout(loading);
    l->setContentsMargins(0, 32, 0, 32);
    l->setSpacing(12);
    l->addWidget(new authui::BusySpinner(36, authui::kBrand, loading), 0, Qt::AlignCenter);
    l->addSpacing(6);
    l->addWidget(centred(QStringLiteral("Preparing Web Login..."),
                         QStringLiteral("font-size: 17px; font-weight: 600; color: %1;").arg(authui::css(kInk)), loading));
    l->addWidget(centred(QStringLiteral("Please wait while we set up your login session"),
                         QStringLiteral("font-size: 13px; color: %1;").arg(authui::css(kGrey)), loading));
    _views->addWidget(loading);

    // Waiting.
    auto *waiting = new QWidget(_views);
    waiting->setObjectName(QStringLiteral("webLoginWaitingView"));
    auto *w = new QVBoxLayout(waiting);
    w->setContentsMargins(0, 0, 0, 0);
    w->setSpacing(12);
    auto *badge = new QFrame(waiting);
    badge->setObjectName(QStringLiteral("webLoginBadge"));
    badge->setFixedSize(72, 72);
    badge->setStyleSheet(QStringLiteral("QFrame#webLoginBadge { background: %1; border-radius: 36px; }")
                             .arg(authui::css(withAlpha(kBlue, 0.1))));
    auto *badgeLayout = new QHBoxLayout(badge);
    badgeLayout->setContentsMargins(0, 0, 0, 0);
    badgeLayout->addWidget(authui::glyphLabel(QStringLiteral("open_in_browser"), 38, kBlue, badge), 0, Qt::AlignCenter);
    w->addWidget(badge, 0, Qt::AlignCenter);
    w->addWidget(centred(QStringLiteral("Complete Login in Browser"),
                         QStringLiteral("font-size: 18px; font-weight: 700; color: %1;").arg(authui::css(kInk)), waiting));
    w->addWidget(centred(QStringLiteral("A browser window has opened. Please sign in there."),
                         QStringLiteral("font-size: 13px; color: %1;").arg(authui::css(kGrey)), waiting));

    _chip = new QFrame(waiting);
    _chip->setObjectName(QStringLiteral("webLoginTimeChip"));
    auto *chipRow = new QHBoxLayout(_chip);
    chipRow->setContentsMargins(12, 6, 14, 6);
    chipRow->setSpacing(6);
    _chipIcon = authui::glyphLabel(QStringLiteral("timer"), 16, kGrey, _chip);
    chipRow->addWidget(_chipIcon);
    _chipText = new QLabel(_chip);
    _chipText->setObjectName(QStringLiteral("webLoginTimeText"));
    chipRow->addWidget(_chipText);
    w->addWidget(_chip, 0, Qt::AlignCenter);

    auto *codeBox = new ClickFrame([this] { _copyCode(); }, waiting);
    codeBox->setObjectName(QStringLiteral("webLoginCodeBox"));
    codeBox->setCursor(Qt::PointingHandCursor);
    codeBox->setToolTip(QStringLiteral("Tap to copy"));
    codeBox->setStyleSheet(QStringLiteral("QFrame#webLoginCodeBox { background: #F9FAFB; border: 1px solid #E5E7EB; "
                                          "border-radius: 12px; }"));
    auto *cb = new QVBoxLayout(codeBox);
    cb->setContentsMargins(16, 12, 16, 12);
    cb->setSpacing(6);
    cb->addWidget(centred(QStringLiteral("Or enter this code manually:"),
                          QStringLiteral("font-size: 13px; color: %1;").arg(authui::css(kGrey)), codeBox));
    auto *codeRow = new QHBoxLayout;
    codeRow->setSpacing(10);
    codeRow->addStretch();
    _code = new QLabel(QStringLiteral("----"), codeBox);
    _code->setObjectName(QStringLiteral("webLoginUserCode"));
    _code->setStyleSheet(QStringLiteral("font-family: monospace; font-size: 28px; font-weight: 700; letter-spacing: 4px; "
                                        "color: %1;")
                             .arg(authui::css(kInk)));
    codeRow->addWidget(_code);
    codeRow->addWidget(authui::glyphLabel(QStringLiteral("content_copy"), 20, kGrey, codeBox));
    codeRow->addStretch();
    cb->addLayout(codeRow);
    cb->addWidget(centred(QStringLiteral("Tap to copy"), QStringLiteral("font-size: 11px; color: #9CA3AF;"), codeBox));
    w->addWidget(codeBox);

    auto *waitingActions = new QHBoxLayout;
    waitingActions->setSpacing(12);
    auto *cancel = button(QStringLiteral("Cancel"), QStringLiteral("webLoginCancelButton"), false, waiting);
    connect(cancel, &QPushButton::clicked, this, [this] { _cancel(); });
    auto *openBrowser = button(QStringLiteral("Open Browser"), QStringLiteral("webLoginOpenBrowserButton"), true, waiting);
    connect(openBrowser, &QPushButton::clicked, this, [this] { _openBrowserAgain(); });
    waitingActions->addWidget(cancel, 1);
    waitingActions->addWidget(openBrowser, 1);
    w->addSpacing(4);
    w->addLayout(waitingActions);
    _views->addWidget(waiting);

    // Error.
    auto *error = new QWidget(_views);
    error->setObjectName(QStringLiteral("webLoginErrorView"));
    auto *e = new QVBoxLayout(error);
    e->setContentsMargins(0, 12, 0, 0);
    e->setSpacing(12);
    e->addWidget(authui::glyphLabel(QStringLiteral("error_outline"), 56, kRed, error), 0, Qt::AlignCenter);
    e->addWidget(centred(QStringLiteral("Login Failed"),
                         QStringLiteral("font-size: 18px; font-weight: 700; color: %1;").arg(authui::css(kInk)), error));
    _errorText = centred(QString(), QStringLiteral("font-size: 13px; color: %1;").arg(authui::css(kGrey)), error);
    _errorText->setObjectName(QStringLiteral("webLoginErrorText"));
    e->addWidget(_errorText);
    auto *errorActions = new QHBoxLayout;
    errorActions->setSpacing(12);
    auto *errorCancel = button(QStringLiteral("Cancel"), QStringLiteral("webLoginErrorCancelButton"), false, error);
    connect(errorCancel, &QPushButton::clicked, this, [this] { _cancel(); });
    auto *retry = button(QStringLiteral("Try Again"), QStringLiteral("webLoginTryAgainButton"), true, error);
    connect(retry, &QPushButton::clicked, this, [this] { _startWebLogin(); });
    errorActions->addWidget(errorCancel, 1);
    errorActions->addWidget(retry, 1);
    e->addSpacing(8);
    e->addLayout(errorActions);
    _views->addWidget(error);

    refresh();
}

WebLoginDialog::~WebLoginDialog()
{
    if (!isClosed()) {
        _countdown->stop();
        cancelDetached(_service);
    }
}

void WebLoginDialog::showEvent(QShowEvent *event)
{
    AuthDialog::showEvent(event);
    if (!_started) {
        _started = true;
        _startWebLogin();
    }
}

void WebLoginDialog::onClosing()
{
    _countdown->stop();
    cancelDetached(_service);
}

WebLoginDialog::View WebLoginDialog::view() const
{
    if (_loading)
        return View::loading;
    if (!_errorMessage || _waiting)
        return View::waiting;
    return View::error;
}

bool WebLoginDialog::isCountingDown() const { return _countdown->isActive(); }

QCoro::Task<void> WebLoginDialog::_startWebLogin()
{
    _countdown->stop();
    const quint64 generation = ++_generation;
    _loading = true;
    _errorMessage.reset();
    refresh();

    QPointer<WebLoginDialog> self(this);
    const std::shared_ptr<DeviceAuthService> service = _service;
    bool codeShown = false;
    bool failed = false;
    QString failure;
    try {
        auto start = service->startAuth();
        const DeviceAuthResult answer = co_await start;
        if (!self || self->isClosed() || generation != _generation)
            co_return;
        _userCode = answer.userCode;
        _remainingSeconds = answer.expiresIn;
        _waiting = true;
        _loading = false;
        codeShown = true;
        refresh();

        auto open = service->openBrowser();
        co_await open;
        if (!self || self->isClosed() || generation != _generation)
            co_return;
    } catch (const DeviceAuthException &e) {
        failed = true;
        failure = e.message();
    } catch (const std::exception &e) {
        failed = true;
        failure = QString::fromStdString(e.what());
    }
    if (failed) {
        if (!self || self->isClosed() || generation != _generation)
            co_return;
        qWarning() << "WebLoginDialog._startWebLogin:" << failure;
        if (!codeShown) {
            _errorMessage = failure;
            _waiting = false;
            _loading = false;
            refresh();
            co_return;
        }
        // A browser that would not open leaves the code on screen: the doctor can still type
        // it on another device, so polling and the countdown start anyway.
        authui::showMessageBar(this, failure, QString(), kRed, 4000, QStringLiteral("webLoginBrowserMessage"));
    }

    service->startPolling(guarded(this,
                                  [this, generation](const AuthTokenResult &result) {
                                      if (isClosed() || generation != _generation)
                                          return;
                                      qInfo() << "WebLoginDialog._startWebLogin: browser sign-in approved";
                                      _countdown->stop();
                                      finishWith(result.toLoginResult());
                                  }),
                          guarded(this,
                                  [this, generation](const QString &failure) {
                                      if (isClosed() || generation != _generation)
                                          return;
                                      _countdown->stop();
                                      _errorMessage = failure;
                                      _waiting = false;
                                      _loading = false;
                                      refresh();
                                  }),
                          guarded(this, [this, generation](int secondsLeft) {
                              if (isClosed() || generation != _generation)
                                  return;
                              _remainingSeconds = secondsLeft;
                              refresh();
                          }));
    _startCountdown();
}

void WebLoginDialog::_startCountdown()
{
    _countdown->stop();
    _countdown->setInterval(secondMs());
    _countdown->start();
}

void WebLoginDialog::_copyCode()
{
    if (!_userCode || _userCode->isEmpty())
        return;
    QGuiApplication::clipboard()->setText(*_userCode);
    authui::showMessageBar(this, QStringLiteral("Code copied to clipboard!"), QString(), kGreen, 2000,
                           QStringLiteral("webLoginCopiedMessage"));
}

QCoro::Task<void> WebLoginDialog::_openBrowserAgain()
{
    QPointer<WebLoginDialog> self(this);
    const std::shared_ptr<DeviceAuthService> service = _service;
    QString failure;
    try {
        auto open = service->openBrowser();
        co_await open;
        co_return;
    } catch (const DeviceAuthException &e) {
        failure = e.message();
    } catch (const std::exception &e) {
        failure = QString::fromStdString(e.what());
    }
    if (!self || self->isClosed())
        co_return;
    authui::showMessageBar(this, QStringLiteral("Could not open browser: ") + failure, QString(), kRed, 4000,
                           QStringLiteral("webLoginBrowserMessage"));
}

void WebLoginDialog::_cancel()
{
    // Closing cancels the device authorisation (onClosing), without waiting for it.
    reject();
}

void WebLoginDialog::refresh()
{
    switch (view()) {
    case View::loading:
        authui::showPage(_views, 0);
        break;
    case View::waiting:
        authui::showPage(_views, 1);
        break;
    case View::error:
        _errorText->setText(_errorMessage && !_errorMessage->isEmpty() ? *_errorMessage
                                                                       : QStringLiteral("An unknown error occurred"));
        authui::showPage(_views, 2);
        break;
    }
    _code->setText(_userCode && !_userCode->isEmpty() ? *_userCode : QStringLiteral("----"));
    const QColor tone = _remainingSeconds > 59 ? kGrey : kOrange;
    _chip->setStyleSheet(QStringLiteral("QFrame#webLoginTimeChip { background: %1; border-radius: 14px; } "
                                        "QLabel#webLoginTimeText { color: %2; font-size: 13px; font-weight: 600; }")
                             .arg(authui::css(withAlpha(tone, 0.1)), authui::css(tone)));
    _chipIcon->setStyleSheet(QStringLiteral("QLabel { color: %1; background: transparent; }").arg(authui::css(tone)));
    _chipText->setText(QStringLiteral("Time remaining: ") + _formatTime(_remainingSeconds));
    adjustSize();
}

} // namespace orvanta
