#include "screens/auth/qr_login_dialog.h"

#include "screens/auth/auth_look.h"
#include "screens/auth/auth_widgets.h"
#include "theme/app_tokens.h"
#include "services/auth/desktop_qr_login_service.h"

#include <QDebug>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace orvanta {

namespace {

const QColor kOrange(0xF5, 0x7C, 0x00);
const QColor kRed(0xD3, 0x2F, 0x2F);

QPushButton *actionButton(const QString &text, const QString &name, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: #FFFFFF; border: none; border-radius: 8px; "
                                    "padding: 10px 22px; font-size: 14px; font-weight: 600; }")
                         .arg(authui::css(authui::kBrand)));
    return b;
}

QLabel *text(const QString &s, const QString &style, QWidget *parent)
{
    auto *l = new QLabel(s, parent);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignCenter);
    l->setStyleSheet(style);
    return l;
}

} // namespace

QString QrLoginDialog::_formatTime(int seconds)
{
    seconds = std::max(0, seconds);
    return QString::number(seconds / 60) + QLatin1Char(':') + QStringLiteral("%1").arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QrLoginDialog::QrLoginDialog(Timing timing, QWidget *parent)
    : AuthDialog(parent), _timing(timing), _countdown(new QTimer(this))
{
    const authui::AuthLook &look = authui::AuthLook::at(parent);
    const QColor ink = look.ink;
    const QColor muted = look.muted;
    setObjectName(QStringLiteral("qrLoginDialog"));
    setWindowTitle(QStringLiteral("QR Login"));
    setFixedWidth(450);
    setStyleSheet(QStringLiteral("QDialog#qrLoginDialog { background: %1; } QLabel { background: transparent; }")
                      .arg(authui::css(look.card)));
    _countdown->setInterval(_timing.second);
    connect(_countdown, &QTimer::timeout, this, [this] {
        if (_remainingSeconds < 1) {
            stopCountdown();
            _expired = true;
            cancelPolling();
        } else {
            --_remainingSeconds;
        }
        refresh();
    });

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(16);

    // Header, the same on every view.
    auto *header = new QHBoxLayout;
    header->setSpacing(12);
    auto *tile = new QFrame(this);
    tile->setObjectName(QStringLiteral("qrLoginHeaderTile"));
    tile->setFixedSize(44, 44);
    tile->setStyleSheet(QStringLiteral("QFrame#qrLoginHeaderTile { background: %1; border-radius: 10px; }")
                            .arg(authui::css(withAlpha(authui::kBrand, 0.1))));
    auto *tileLayout = new QHBoxLayout(tile);
    tileLayout->setContentsMargins(0, 0, 0, 0);
    tileLayout->addWidget(authui::glyphLabel(QStringLiteral("qr_code_2"), 26, authui::kBrand, tile), 0, Qt::AlignCenter);
    header->addWidget(tile);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto *title = new QLabel(QStringLiteral("QR Login"), this);
    title->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: 700; color: %1;").arg(authui::css(ink)));
    auto *subtitle = new QLabel(QStringLiteral("Scan with your mobile app"), this);
    subtitle->setStyleSheet(QStringLiteral("font-size: 13px; color: %1;").arg(authui::css(muted)));
    titles->addWidget(title);
    titles->addWidget(subtitle);
    header->addLayout(titles, 1);
    auto *close = new QPushButton(QStringLiteral("close"), this);
    close->setObjectName(QStringLiteral("qrLoginCloseButton"));
    close->setToolTip(QStringLiteral("Close"));
    close->setCursor(Qt::PointingHandCursor);
    close->setFixedSize(36, 36);
    // The glyph font goes in the style sheet: the application's button style would override a set font.
    close->setStyleSheet(QStringLiteral("QPushButton { background: transparent; color: %1; border: none; "
                                        "border-radius: 18px; padding: 0; font-family: 'Material Icons'; "
                                        "font-size: 22px; font-weight: 400; } QPushButton:hover { background: %2; }")
                             .arg(authui::css(muted), authui::css(look.hover)));
    connect(close, &QPushButton::clicked, this, [this] { reject(); });
    header->addWidget(close, 0, Qt::AlignTop);
    column->addLayout(header);

    _views = new QStackedWidget(this);
    _views->setObjectName(QStringLiteral("qrLoginViews"));
    column->addWidget(_views);

    // Generating.
    auto *generating = new QWidget(_views);
    generating->setObjectName(QStringLiteral("qrLoginGeneratingView"));
    auto *g = new QVBoxLayout(generating);
    g->setContentsMargins(0, 40, 0, 40);
    g->setSpacing(16);
    g->addWidget(new authui::BusySpinner(36, authui::kBrand, generating), 0, Qt::AlignCenter);
    g->addWidget(text(QStringLiteral("Generating QR code..."),
                      QStringLiteral("font-size: 14px; color: %1;").arg(authui::css(muted)), generating));
    _views->addWidget(generating);

    // Error.
    auto *error = new QWidget(_views);
    error->setObjectName(QStringLiteral("qrLoginErrorView"));
    auto *e = new QVBoxLayout(error);
    e->setContentsMargins(0, 24, 0, 24);
    e->setSpacing(14);
    e->addWidget(authui::glyphLabel(QStringLiteral("error_outline"), 48, kRed, error), 0, Qt::AlignCenter);
    _errorText = text(QString(), QStringLiteral("font-size: 14px; color: %1;").arg(authui::css(kRed)), error);
    _errorText->setObjectName(QStringLiteral("qrLoginErrorText"));
    _errorText->setTextFormat(Qt::PlainText);
    e->addWidget(_errorText);
    auto *tryAgain = actionButton(QStringLiteral("Try Again"), QStringLiteral("qrLoginTryAgainButton"), error);
    connect(tryAgain, &QPushButton::clicked, this, [this] { _generateQrCode(); });
    e->addWidget(tryAgain, 0, Qt::AlignCenter);
    _views->addWidget(error);

    // Expired.
    auto *expired = new QWidget(_views);
    expired->setObjectName(QStringLiteral("qrLoginExpiredView"));
    auto *x = new QVBoxLayout(expired);
    x->setContentsMargins(0, 24, 0, 24);
    x->setSpacing(10);
    x->addWidget(authui::glyphLabel(QStringLiteral("timer_off"), 48, muted, expired), 0, Qt::AlignCenter);
    x->addWidget(text(QStringLiteral("QR code has expired"),
                      QStringLiteral("font-size: 16px; font-weight: 600; color: %1;").arg(authui::css(ink)), expired));
    x->addWidget(text(QStringLiteral("Please generate a new QR code"),
                      QStringLiteral("font-size: 13px; color: %1;").arg(authui::css(muted)), expired));
    x->addSpacing(6);
    auto *generateNew = actionButton(QStringLiteral("Generate New QR"), QStringLiteral("qrLoginGenerateNewButton"), expired);
    connect(generateNew, &QPushButton::clicked, this, [this] { _generateQrCode(); });
    x->addWidget(generateNew, 0, Qt::AlignCenter);
    _views->addWidget(expired);

    // Code.
    auto *code = new QWidget(_views);
    code->setObjectName(QStringLiteral("qrLoginCodeView"));
    auto *c = new QVBoxLayout(code);
    c->setContentsMargins(0, 0, 0, 0);
    c->setSpacing(14);
    // White in both themes: a phone reads dark modules on a light ground.
    auto *qrTile = new QFrame(code);
    qrTile->setObjectName(QStringLiteral("qrLoginQrTile"));
    qrTile->setStyleSheet(QStringLiteral("QFrame#qrLoginQrTile { background: #FFFFFF; border: 1px solid #E5E7EB; "
                                         "border-radius: 12px; }"));
    auto *qrLayout = new QVBoxLayout(qrTile);
    qrLayout->setContentsMargins(12, 12, 12, 12);
    _qr = new authui::QrCodeView(qrTile);
    _qr->setObjectName(QStringLiteral("qrLoginQrCode"));
    _qr->setFixedSize(220, 220);
    qrLayout->addWidget(_qr);
    c->addWidget(qrTile, 0, Qt::AlignCenter);

    _chip = new QFrame(code);
    _chip->setObjectName(QStringLiteral("qrLoginExpiryChip"));
    auto *chipRow = new QHBoxLayout(_chip);
    chipRow->setContentsMargins(12, 6, 14, 6);
    chipRow->setSpacing(6);
    _chipIcon = authui::glyphLabel(QStringLiteral("timer"), 16, kOrange, _chip);
    chipRow->addWidget(_chipIcon);
    _chipText = new QLabel(_chip);
    _chipText->setObjectName(QStringLiteral("qrLoginExpiryText"));
    chipRow->addWidget(_chipText);
    c->addWidget(_chip, 0, Qt::AlignCenter);

    auto *steps = new QFrame(code);
    steps->setObjectName(QStringLiteral("qrLoginSteps"));
    steps->setStyleSheet(QStringLiteral("QFrame#qrLoginSteps { background: %1; border: 1px solid %2; "
                                        "border-radius: 10px; } QLabel { font-size: 13px; color: %3; }")
                             .arg(authui::css(look.subtle), authui::css(look.subtleBorder), authui::css(look.inkSoft)));
    auto *s = new QVBoxLayout(steps);
    s->setContentsMargins(16, 12, 16, 12);
    s->setSpacing(6);
    auto *how = new QLabel(QStringLiteral("How to login:"), steps);
    how->setStyleSheet(QStringLiteral("font-weight: 700; font-size: 14px; color: %1;").arg(authui::css(ink)));
    s->addWidget(how);
    const QStringList texts{QStringLiteral("Open Orvanta mobile app"), QStringLiteral("Tap the QR scanner icon"),
                            QStringLiteral("Scan this QR code"), QStringLiteral("Confirm login on your phone")};
    for (int i = 0; i < texts.size(); ++i) {
        auto *row = new QHBoxLayout;
        row->setSpacing(10);
        auto *number = new QLabel(QString::number(i + 1), steps);
        number->setAlignment(Qt::AlignCenter);
        number->setFixedSize(22, 22);
        number->setStyleSheet(QStringLiteral("QLabel { background: %1; color: #FFFFFF; border-radius: 11px; "
                                             "font-size: 12px; font-weight: 700; }")
                                  .arg(authui::css(authui::kBrand)));
        row->addWidget(number);
        row->addWidget(new QLabel(texts.at(i), steps), 1);
        s->addLayout(row);
    }
    c->addWidget(steps);
    _views->addWidget(code);

    refresh();
}

QrLoginDialog::~QrLoginDialog()
{
    stopCountdown();
    cancelPolling();
}

void QrLoginDialog::showEvent(QShowEvent *event)
{
    AuthDialog::showEvent(event);
    if (!_started) {
        _started = true;
        _generateQrCode();
    }
}

QrLoginDialog::View QrLoginDialog::view() const
{
    if (_generating)
        return View::generating;
    if (_errorMessage)
        return View::error;
    if (_expired)
        return View::expired;
    return View::code;
}

bool QrLoginDialog::isCountingDown() const { return _countdown->isActive(); }

bool QrLoginDialog::isPolling() const { return _subscription && _subscription->isActive(); }

void QrLoginDialog::onClosing()
{
    stopCountdown();
    cancelPolling();
}

void QrLoginDialog::stopCountdown() { _countdown->stop(); }

void QrLoginDialog::cancelPolling()
{
    if (_subscription) {
        _subscription->cancel();
        _subscription->deleteLater();
    }
    _subscription = nullptr;
}

QCoro::Task<void> QrLoginDialog::_generateQrCode()
{
    // A new code replaces whatever the old one was doing.
    stopCountdown();
    cancelPolling();
    const quint64 generation = ++_generation;
    _generating = true;
    _errorMessage.reset();
    _expired = false;
    refresh();

    QPointer<QrLoginDialog> self(this);
    auto request = DesktopQrLoginService::generateQrToken();
    const QJsonObject reply = co_await request;
    if (!self || self->isClosed() || generation != _generation)
        co_return;

    _generating = false;
    if (reply.value(QStringLiteral("success")).toBool()) {
        _qrToken = reply.value(QStringLiteral("qr_token")).toString();
        _sessionSecret = reply.value(QStringLiteral("session_secret")).toString();
        const QJsonValue expires = reply.value(QStringLiteral("expires_in_seconds"));
        _remainingSeconds = expires.isDouble() ? expires.toInt() : 180;
        _qrPayload = DesktopQrLoginService::generateQrData(*_qrToken);
        _qr->setPayload(*_qrPayload);
        refresh();
        _startCountdown();
        _startPolling();
    } else {
        const QString message = reply.value(QStringLiteral("message")).toString();
        _errorMessage = message.isEmpty() ? QStringLiteral("Failed to generate QR code") : message;
        qWarning() << "QrLoginDialog._generateQrCode:" << *_errorMessage;
        refresh();
    }
}

void QrLoginDialog::_startCountdown()
{
    _countdown->stop();
    _countdown->setInterval(_timing.second);
    _countdown->start();
}

void QrLoginDialog::_startPolling()
{
    if (!_qrToken || !_sessionSecret || _qrToken->isEmpty() || _sessionSecret->isEmpty())
        return;
    cancelPolling();
    _subscription = DesktopQrLoginService::pollQrStatus(*_qrToken, *_sessionSecret, this, _timing.pollPeriod);
    QrStatusPoll *poll = _subscription;
    connect(poll, &QrStatusPoll::status, this, [this, poll](const QJsonObject &status) {
        if (isClosed() || poll != _subscription)
            return;
        onStatus(status);
    });
}

void QrLoginDialog::onStatus(const QJsonObject &status)
{
    const QString kind = status.value(QStringLiteral("status")).toString();
    if (kind == QLatin1String("confirmed")) {
        qInfo() << "QrLoginDialog._startPolling: sign-in confirmed on the phone";
        stopCountdown();
        cancelPolling();
        finishWith(QJsonObject{{QStringLiteral("success"), true},
                               {QStringLiteral("token"), status.value(QStringLiteral("token"))},
                               {QStringLiteral("user"), status.value(QStringLiteral("user"))}});
    } else if (kind == QLatin1String("expired")) {
        stopCountdown();
        cancelPolling();
        _expired = true;
        refresh();
    } else if (kind == QLatin1String("error")) {
        // The stream has ended; the countdown keeps running until "Try Again".
        _errorMessage = status.value(QStringLiteral("message")).toString();
        refresh();
    }
}

void QrLoginDialog::refresh()
{
    switch (view()) {
    case View::generating:
        authui::showPage(_views, 0);
        break;
    case View::error:
        _errorText->setText(*_errorMessage);
        authui::showPage(_views, 1);
        break;
    case View::expired:
        authui::showPage(_views, 2);
        break;
    case View::code:
        authui::showPage(_views, 3);
        break;
    }
    const QColor tone = _remainingSeconds > 59 ? kOrange : kRed;
    _chip->setStyleSheet(QStringLiteral("QFrame#qrLoginExpiryChip { background: %1; border: 1px solid %2; "
                                        "border-radius: 14px; } QLabel#qrLoginExpiryText { color: %3; font-size: 13px; "
                                        "font-weight: 600; }")
                             .arg(authui::css(withAlpha(tone, 0.1)), authui::css(withAlpha(tone, 0.4)), authui::css(tone)));
    _chipIcon->setStyleSheet(QStringLiteral("QLabel { color: %1; background: transparent; }").arg(authui::css(tone)));
    _chipText->setText(QStringLiteral("Expires in ") + _formatTime(_remainingSeconds));
    adjustSize();
}

} // namespace orvanta
