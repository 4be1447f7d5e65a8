#include "screens/auth/web_login_dialog.h"

#include "screens/auth/auth_look.h"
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
const QColor kBlue(0x1E, 0x63, 0xD6);
const QColor kGreen(0x2E, 0x7D, 0x32);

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

QPushButton *button(const QString &text, const QString &name, bool primary, const authui::AuthLook &look,
                    QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setCursor(Qt::PointingHandCursor);
    b->setMinimumHeight(42);
    b->setStyleSheet(primary
                         ? QStringLiteral("QPushButton { background: %1; color: #FFFFFF; border: none; "
                                          "border-radius: 8px; padding: 8px 18px; font-size: 14px; font-weight: 600; }")
                               .arg(authui::css(authui::kBrand))
                         : QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid "
                                          "%3; border-radius: 8px; padding: 8px 18px; font-size: 14px; "
                                          "font-weight: 600; }")
                               .arg(authui::css(look.card), authui::css(look.inkSoft), authui::css(look.fieldBorder)));
    return b;
}

} // namespace

QString WebLoginDialog::_formatTime(int seconds)
{
    seconds = std::max(0, seconds);
    return QStringLiteral("%1:%2").arg(seconds / 60, 2, 10, QLatin1Char('0')).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

WebLoginDialog::WebLoginDialog(Deps deps, QWidget *parent)
    : AuthDialog(parent), _service(deps.makeService()), _look(&authui::AuthLook::at(parent)),
      _second(deps.second > std::chrono::milliseconds(0) ? deps.second : std::chrono::seconds(1)),
      _countdown(new QTimer(this))
{
    const authui::AuthLook &look = *_look;
    const QColor muted = look.muted;
    const QColor ink = look.ink;
    setObjectName(QStringLiteral("webLoginDialog"));
    setWindowTitle(QStringLiteral("Web Login"));
    setFixedWidth(420);
    setStyleSheet(QStringLiteral("QDialog#webLoginDialog { background: %1; } QLabel { background: transparent; }")
                      .arg(authui::css(look.card)));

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
                         QStringLiteral("font-size: 17px; font-weight: 600; color: %1;").arg(authui::css(ink)),
                         loading));
    l->addWidget(centred(QStringLiteral("Please wait while we set up your login session"),
                         QStringLiteral("font-size: 13px; color: %1;").arg(authui::css(muted)), loading));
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
                         QStringLiteral("font-size: 18px; font-weight: 700; color: %1;").arg(authui::css(ink)),
                         waiting));
    _browserText = centred(QString(), QStringLiteral("font-size: 13px; color: %1;").arg(authui::css(muted)), waiting);
    _browserText->setObjectName(QStringLiteral("webLoginBrowserText"));
    w->addWidget(_browserText);

    // Shown when no browser opened: the address to open by hand, here or on another device.
    _addressBox = new QFrame(waiting);
    _addressBox->setObjectName(QStringLiteral("webLoginAddressBox"));
    _addressBox->setStyleSheet(QStringLiteral("QFrame#webLoginAddressBox { background: %1; border: 1px solid %2; "
                                              "border-radius: 10px; }")
                                   .arg(authui::css(look.subtle), authui::css(look.subtleBorder)));
    auto *addressRow = new QHBoxLayout(_addressBox);
    addressRow->setContentsMargins(12, 8, 8, 8);
    addressRow->setSpacing(8);
    _address = new QLabel(_addressBox);
    _address->setObjectName(QStringLiteral("webLoginAddress"));
    _address->setTextFormat(Qt::PlainText);
    _address->setWordWrap(true);
    _address->setTextInteractionFlags(Qt::TextSelectableByMouse);
    _address->setStyleSheet(
        QStringLiteral("font-family: monospace; font-size: 12px; color: %1;").arg(authui::css(ink)));
    addressRow->addWidget(_address, 1);
    auto *copyAddress
        = new QPushButton(authui::glyphIcon(QStringLiteral("content_copy"), 18, muted), QString(), _addressBox);
    copyAddress->setObjectName(QStringLiteral("webLoginCopyAddressButton"));
    copyAddress->setToolTip(QStringLiteral("Click to copy"));
    copyAddress->setCursor(Qt::PointingHandCursor);
    copyAddress->setFixedSize(32, 32);
    copyAddress->setStyleSheet(
        QStringLiteral("QPushButton { background: transparent; border: none; border-radius: 6px; padding: 0; } "
                       "QPushButton:hover { background: %1; }")
            .arg(authui::css(look.hover)));
    connect(copyAddress, &QPushButton::clicked, this, [this] { _copyAddress(); });
    addressRow->addWidget(copyAddress, 0, Qt::AlignVCenter);
    w->addWidget(_addressBox);

    _chip = new QFrame(waiting);
    _chip->setObjectName(QStringLiteral("webLoginTimeChip"));
    auto *chipRow = new QHBoxLayout(_chip);
    chipRow->setContentsMargins(12, 6, 14, 6);
    chipRow->setSpacing(6);
    _chipIcon = authui::glyphLabel(QStringLiteral("timer"), 16, muted, _chip);
    chipRow->addWidget(_chipIcon);
    _chipText = new QLabel(_chip);
    _chipText->setObjectName(QStringLiteral("webLoginTimeText"));
    chipRow->addWidget(_chipText);
    w->addWidget(_chip, 0, Qt::AlignCenter);

    auto *codeBox = new ClickFrame([this] { _copyCode(); }, waiting);
    codeBox->setObjectName(QStringLiteral("webLoginCodeBox"));
    codeBox->setCursor(Qt::PointingHandCursor);
    codeBox->setToolTip(QStringLiteral("Click to copy"));
    codeBox->setStyleSheet(QStringLiteral("QFrame#webLoginCodeBox { background: %1; border: 1px solid %2; "
                                          "border-radius: 12px; }")
                               .arg(authui::css(look.subtle), authui::css(look.subtleBorder)));
    auto *cb = new QVBoxLayout(codeBox);
    cb->setContentsMargins(16, 12, 16, 12);
    cb->setSpacing(6);
    cb->addWidget(centred(QStringLiteral("Or enter this code manually:"),
                          QStringLiteral("font-size: 13px; color: %1;").arg(authui::css(muted)), codeBox));
    auto *codeRow = new QHBoxLayout;
    codeRow->setSpacing(10);
    codeRow->addStretch();
    _code = new QLabel(QStringLiteral("----"), codeBox);
    _code->setObjectName(QStringLiteral("webLoginUserCode"));
    _code->setStyleSheet(
        QStringLiteral("font-family: monospace; font-size: 28px; font-weight: 700; letter-spacing: 4px; "
                       "color: %1;")
            .arg(authui::css(ink)));
    codeRow->addWidget(_code);
    codeRow->addWidget(authui::glyphLabel(QStringLiteral("content_copy"), 20, muted, codeBox));
    codeRow->addStretch();
    cb->addLayout(codeRow);
    cb->addWidget(centred(QStringLiteral("Click to copy"),
                          QStringLiteral("font-size: 11px; color: %1;").arg(authui::css(look.faint)), codeBox));
    w->addWidget(codeBox);

    auto *waitingActions = new QHBoxLayout;
    waitingActions->setSpacing(12);
    auto *cancel = button(QStringLiteral("Cancel"), QStringLiteral("webLoginCancelButton"), false, look, waiting);
    connect(cancel, &QPushButton::clicked, this, [this] { _cancel(); });
    auto *openBrowser
        = button(QStringLiteral("Open Browser"), QStringLiteral("webLoginOpenBrowserButton"), true, look, waiting);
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
                         QStringLiteral("font-size: 18px; font-weight: 700; color: %1;").arg(authui::css(ink)), error));
    _errorText = centred(QString(), QStringLiteral("font-size: 13px; color: %1;").arg(authui::css(muted)), error);
    _errorText->setObjectName(QStringLiteral("webLoginErrorText"));
    _errorText->setTextFormat(Qt::PlainText);
    e->addWidget(_errorText);
    auto *errorActions = new QHBoxLayout;
    errorActions->setSpacing(12);
    auto *errorCancel
        = button(QStringLiteral("Cancel"), QStringLiteral("webLoginErrorCancelButton"), false, look, error);
    connect(errorCancel, &QPushButton::clicked, this, [this] { _cancel(); });
    auto *retry = button(QStringLiteral("Try Again"), QStringLiteral("webLoginTryAgainButton"), true, look, error);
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
    _browserFailed = false;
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
        // A browser that would not open leaves the code and the address on screen: the doctor
        // can open it by hand, here or on another device, so polling and the countdown start.
        _browserFailed = true;
        refresh();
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
    _countdown->setInterval(_second);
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
    _browserFailed = true;
    refresh();
    authui::showMessageBar(this, QStringLiteral("Could not open browser: ") + failure, QString(), kRed, 4000,
                           QStringLiteral("webLoginBrowserMessage"));
}

QString WebLoginDialog::verificationAddress() const
{
    return _service->verificationUriComplete().value_or(_service->verificationUri().value_or(QString()));
}

void WebLoginDialog::_copyAddress()
{
    const QString address = verificationAddress();
    if (address.isEmpty())
        return;
    QGuiApplication::clipboard()->setText(address);
    authui::showMessageBar(this, QStringLiteral("Address copied to clipboard!"), QString(), kGreen, 2000,
                           QStringLiteral("webLoginCopiedMessage"));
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
    _browserText->setText(_browserFailed ? QStringLiteral("No web browser could be opened on this computer. Open this "
                                                          "address in a browser, here or on another device:")
                                         : QStringLiteral("A browser window has opened. Please sign in there."));
    _address->setText(verificationAddress());
    _addressBox->setVisible(_browserFailed && !_address->text().isEmpty());
    const QColor tone = _remainingSeconds > 59 ? _look->muted : kOrange;
    _chip->setStyleSheet(QStringLiteral("QFrame#webLoginTimeChip { background: %1; border-radius: 14px; } "
                                        "QLabel#webLoginTimeText { color: %2; font-size: 13px; font-weight: 600; }")
                             .arg(authui::css(withAlpha(tone, 0.1)), authui::css(tone)));
    _chipIcon->setStyleSheet(QStringLiteral("QLabel { color: %1; background: transparent; }").arg(authui::css(tone)));
    _chipText->setText(QStringLiteral("Time remaining: ") + _formatTime(_remainingSeconds));
    adjustSize();
}

} // namespace orvanta
