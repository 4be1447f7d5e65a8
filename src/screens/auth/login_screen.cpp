#include "screens/auth/login_screen.h"

#include "screens/auth/auth_look.h"
#include "screens/auth/auth_widgets.h"
#include "screens/auth/login_brand_panel.h"
#include "screens/auth/max_sessions_dialog.h"
#include "theme/app_tokens.h"
#include "services/auth/auth_provider.h"

#include <QAction>
#include <QDebug>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSpacerItem>
#include <QTimer>
#include <QVBoxLayout>

namespace orvanta {

namespace {

const QString kMaxSessions = QStringLiteral("MAX_SESSIONS_REACHED");
const QColor kRedBar(0xD3, 0x2F, 0x2F);
constexpr int kColumnMaxWidth = 480;

QLabel *fieldLabel(const QString &text, const authui::AuthLook &look, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setStyleSheet(QStringLiteral("QLabel { font-size: 14px; font-weight: 600; color: %1; background: transparent; }")
                         .arg(authui::css(look.inkSoft)));
    return l;
}

QLabel *validationLabel(const QString &name, const authui::AuthLook &look, QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setObjectName(name);
    l->setStyleSheet(QStringLiteral("QLabel { font-size: 12px; color: %1; background: transparent; }")
                         .arg(authui::css(look.errorInk)));
    // Its line is kept while hidden, so the card does not jump when it appears.
    l->setMinimumHeight(18);
    QSizePolicy policy = l->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    l->setSizePolicy(policy);
    l->hide();
    return l;
}

QLineEdit *inputField(const QString &name, const QString &hint, const authui::AuthLook &look, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setPlaceholderText(hint);
    e->setMinimumHeight(50);
    e->setStyleSheet(QStringLiteral("QLineEdit { background: %2; border: 1px solid %3; border-radius: 10px; "
                                    "padding: 0 10px; font-size: 15px; color: %4; } "
                                    "QLineEdit:focus { border: 1.5px solid %1; }")
                         .arg(authui::css(authui::kBrand), authui::css(look.field), authui::css(look.fieldBorder),
                              authui::css(look.ink)));
    return e;
}

QPushButton *outlinedButton(const QString &text, const QString &glyph, const QString &name,
                            const authui::AuthLook &look, QWidget *parent)
{
    auto *b = new QPushButton(authui::glyphIcon(glyph, 20, authui::kBrand), text, parent);
    b->setObjectName(name);
    b->setCursor(Qt::PointingHandCursor);
    b->setMinimumHeight(48);
    b->setIconSize(QSize(20, 20));
    b->setStyleSheet(QStringLiteral("QPushButton { background: %3; color: %1; border: 1.5px solid %1; "
                                    "border-radius: 12px; font-size: 14px; font-weight: 600; padding: 0 12px; } "
                                    "QPushButton:hover { background: %2; } "
                                    "QPushButton:disabled { color: %4; border-color: %5; }")
                         .arg(authui::css(authui::kBrand), authui::css(look.brandTint), authui::css(look.card),
                              authui::css(look.faint), authui::css(look.fieldBorder)));
    return b;
}

} // namespace

LoginScreen::LoginScreen(Deps deps, QWidget *parent)
    : QWidget(parent), _deps(std::move(deps)), _auth(_deps.auth), _look(&authui::AuthLook::at(parent))
{
    setObjectName(QStringLiteral("loginScreen"));
    const authui::AuthLook &look = *_look;
    auto *halves = new QHBoxLayout(this);
    halves->setContentsMargins(0, 0, 0, 0);
    halves->setSpacing(0);

    _brandPanel = new LoginBrandPanel(_deps.assets, this);
    halves->addWidget(_brandPanel, 1);

    // Right half.
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("loginFormScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea#loginFormScroll, QScrollArea#loginFormScroll > QWidget > QWidget "
                                         "{ background: %1; }")
                              .arg(authui::css(look.page)));
    auto *rightHost = new QWidget;
    _rightLayout = new QVBoxLayout(rightHost);
    _rightLayout->setContentsMargins(40, 32, 40, 32);
    _topGap = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
    _rightLayout->addSpacerItem(_topGap);
    _column = new QWidget(rightHost);
    _column->setMaximumWidth(kColumnMaxWidth);
    auto *column = new QVBoxLayout(_column);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *heading = new QLabel(QStringLiteral("Enter Your Smarter"), _column);
    heading->setAlignment(Qt::AlignCenter);
    heading->setStyleSheet(
        QStringLiteral("QLabel { font-size: 34px; font-weight: 800; color: %1; background: transparent; }")
            .arg(authui::css(look.ink)));
    column->addWidget(heading);
    auto *heading2 = new QLabel(QStringLiteral("Care Space"), _column);
    heading2->setAlignment(Qt::AlignCenter);
    heading2->setStyleSheet(QStringLiteral("QLabel { font-size: 34px; font-weight: 800; color: %1; background: transparent; }")
                                .arg(authui::css(authui::kBrand)));
    column->addWidget(heading2);
    column->addSpacing(28);

    auto *card = new QFrame(_column);
    card->setObjectName(QStringLiteral("loginCard"));
    card->setStyleSheet(
        QStringLiteral("QFrame#loginCard { background: %2; border: 1.5px solid %1; border-radius: 20px; }")
            .arg(authui::css(authui::kBrand), authui::css(look.card)));
    auto *form = new QVBoxLayout(card);
    form->setContentsMargins(28, 28, 28, 28);
    form->setSpacing(0);

    form->addWidget(fieldLabel(QStringLiteral("Email, Username, or Phone"), look, card));
    form->addSpacing(8);
    _identifier
        = inputField(QStringLiteral("loginIdentifierField"), QStringLiteral("Email, username or phone"), look, card);
    _qrAction = _identifier->addAction(authui::glyphIcon(QStringLiteral("qr_code_2"), 22, authui::kBrand),
                                       QLineEdit::TrailingPosition);
    _qrAction->setObjectName(QStringLiteral("loginQrIconAction"));
    _qrAction->setToolTip(QStringLiteral("Login with QR Code"));
    connect(_qrAction, &QAction::triggered, this, [this] { _handleQrLogin(); });
    form->addWidget(_identifier);
    _identifierError = validationLabel(QStringLiteral("loginIdentifierError"), look, card);
    form->addWidget(_identifierError);
    form->addSpacing(18);

    form->addWidget(fieldLabel(QStringLiteral("Password"), look, card));
    form->addSpacing(8);
    // Words, not bullets: a row of bullets reads as a password already typed.
    _password = inputField(QStringLiteral("loginPasswordField"), QStringLiteral("Enter your password"), look, card);
    _password->setEchoMode(QLineEdit::Password);
    _eyeAction = _password->addAction(QIcon(), QLineEdit::TrailingPosition);
    _eyeAction->setObjectName(QStringLiteral("loginPasswordToggle"));
    connect(_eyeAction, &QAction::triggered, this, [this] { togglePasswordHidden(); });
    form->addWidget(_password);
    _passwordError = validationLabel(QStringLiteral("loginPasswordError"), look, card);
    form->addWidget(_passwordError);

    // Return signs in from either field, as the button does.
    connect(_identifier, &QLineEdit::returnPressed, this, [this] { _handleLogin(); });
    connect(_password, &QLineEdit::returnPressed, this, [this] { _handleLogin(); });
    // A line that complained about a field goes once the field changes.
    connect(_identifier, &QLineEdit::textChanged, this, [this] { _identifierError->hide(); });
    connect(_password, &QLineEdit::textChanged, this, [this] { _passwordError->hide(); });

    _errorBox = new QFrame(card);
    _errorBox->setObjectName(QStringLiteral("loginErrorBox"));
    auto *errorColumn = new QVBoxLayout(_errorBox);
    errorColumn->setContentsMargins(14, 10, 14, 10);
    errorColumn->setSpacing(4);
    _errorMessage = new QLabel(_errorBox);
    _errorMessage->setObjectName(QStringLiteral("loginErrorMessage"));
    _errorMessage->setWordWrap(true);
    // The backend's words: shown as they are, never interpreted as markup or links.
    _errorMessage->setTextFormat(Qt::PlainText);
    _errorTip = new QLabel(QStringLiteral("Tip: try Web Login below, or allow Orvanta in Windows Firewall."), _errorBox);
    _errorTip->setObjectName(QStringLiteral("loginErrorTip"));
    _errorTip->setWordWrap(true);
    _errorSessions = new QLabel(_errorBox);
    _errorSessions->setObjectName(QStringLiteral("loginErrorSessions"));
    errorColumn->addWidget(_errorMessage);
    errorColumn->addWidget(_errorTip);
    errorColumn->addWidget(_errorSessions);
    form->addSpacing(6);
    form->addWidget(_errorBox);
    form->addSpacing(16);

    _loginButton = new QPushButton(QStringLiteral("Log In"), card);
    _loginButton->setObjectName(QStringLiteral("loginButton"));
    _loginButton->setCursor(Qt::PointingHandCursor);
    _loginButton->setFixedHeight(56);
    _loginButton->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: #FFFFFF; border: none; border-radius: 12px; "
                                               "font-size: 16px; font-weight: 700; } "
                                               "QPushButton:disabled { background: %2; }")
                                    .arg(authui::css(authui::kBrand), authui::css(withAlpha(authui::kBrand, 0.6))));
    auto *face = new QHBoxLayout(_loginButton);
    face->setContentsMargins(0, 0, 0, 0);
    _loginSpinner = new authui::BusySpinner(22, Qt::white, _loginButton);
    face->addWidget(_loginSpinner, 0, Qt::AlignCenter);
    _loginSpinner->hide();
    connect(_loginButton, &QPushButton::clicked, this, [this] { _handleLogin(); });
    form->addWidget(_loginButton);
    form->addSpacing(14);

    auto *alternatives = new QHBoxLayout;
    alternatives->setSpacing(12);
    _webButton = outlinedButton(QStringLiteral("Web Login"), QStringLiteral("language"),
                                QStringLiteral("loginWebButton"), look, card);
    connect(_webButton, &QPushButton::clicked, this, [this] { _handleWebLogin(); });
    _qrButton = outlinedButton(QStringLiteral("QR Login"), QStringLiteral("qr_code_2"), QStringLiteral("loginQrButton"),
                               look, card);
    connect(_qrButton, &QPushButton::clicked, this, [this] { _handleQrLogin(); });
    alternatives->addWidget(_webButton, 1);
    alternatives->addWidget(_qrButton, 1);
    form->addLayout(alternatives);
    column->addWidget(card);

    column->addSpacing(16);
    // Under the card, where it changes nothing above it; the column is centred again with it.
    auto *notice = new KeychainNotice(look, _deps.keychain, _column);
    connect(notice, &KeychainNotice::checked, this,
            [this] { QTimer::singleShot(0, this, [this] { updateTopGap(); }); });
    column->addWidget(notice);
    column->addSpacing(12);
    QLabel *recordsLine = nullptr;
    for (const QString &line : {QStringLiteral("Your patients' records stay encrypted on this computer."),
                                QStringLiteral("Trouble signing in? Contact Orvanta support.")}) {
        auto *footer = new QLabel(line, _column);
        footer->setAlignment(Qt::AlignCenter);
        footer->setWordWrap(true);
        footer->setStyleSheet(QStringLiteral("QLabel { font-size: 12px; color: %1; background: transparent; }")
                                  .arg(authui::css(look.muted)));
        column->addWidget(footer);
        if (!recordsLine)
            recordsLine = footer;
    }
    recordsLine->setObjectName(QStringLiteral("loginFooterRecords"));
    // The footer promises only what this computer keeps.
    connect(notice, &KeychainNotice::checked, recordsLine, [recordsLine](bool available) {
        if (!available)
            recordsLine->setText(QStringLiteral("Your patients' records are encrypted; without a keychain their key is "
                                                "kept beside them."));
    });

    _rightLayout->addWidget(_column, 0, Qt::AlignHCenter);
    _rightLayout->addStretch();
    scroll->setWidget(rightHost);
    halves->addWidget(scroll, 1);

    connect(&_auth, &AuthProvider::changed, this, [this] { refresh(); });
    refreshPicture();
    refresh();
    loadCustomPicture();
}

LoginScreen::~LoginScreen() = default;

void LoginScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (_firstShow) {
        _firstShow = false;
        // A busy flag left by an interrupted sign-in must not keep the buttons disabled.
        QTimer::singleShot(0, this, [this] { _auth.resetLoginUiState(); });
    }
}

void LoginScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int side = int(width() * 0.08);
    _rightLayout->setContentsMargins(side, 32, side, 32);
    _column->setFixedWidth(std::min(kColumnMaxWidth, std::max(280, width() / 2 - 2 * side)));
    refreshPicture();
    updateTopGap();
}

void LoginScreen::updateTopGap()
{
    // Centred as the form rests, without the error box: an error then grows the card
    // downwards and its top stays where the doctor's eyes are.
    if (_errorBox->isHidden())
        _restingHeight = _column->sizeHint().height();
    else if (_restingHeight == 0) // opened with an error already on show
        _restingHeight = _column->sizeHint().height() - _errorBox->sizeHint().height();
    const QMargins margins = _rightLayout->contentsMargins();
    const int room = height() - margins.top() - margins.bottom();
    const int gap = std::max(0, (room - _restingHeight) / 2);
    if (gap == _topGap->sizeHint().height())
        return;
    _topGap->changeSize(0, gap, QSizePolicy::Minimum, QSizePolicy::Fixed);
    _rightLayout->invalidate();
}

QCoro::Task<void> LoginScreen::loadCustomPicture()
{
    if (!_deps.customPicture)
        co_return;
    QPointer<LoginScreen> self(this);
    std::optional<QString> path;
    try {
        auto lookup = _deps.customPicture();
        path = co_await lookup;
    } catch (const std::exception &e) {
        qWarning() << "LoginScreen.initState: custom login picture lookup failed:" << e.what();
    }
    if (!self || !path)
        co_return;
    _customPicturePath = path;
    refreshPicture();
}

void LoginScreen::refreshPicture() { _brandPanel->showPicture(_customPicturePath, height()); }

void LoginScreen::togglePasswordHidden()
{
    _passwordHidden = !_passwordHidden;
    refresh();
}

void LoginScreen::refresh()
{
    const bool loading = _auth.isLoading();
    _loginButton->setEnabled(!loading);
    _loginButton->setText(loading ? QString() : QStringLiteral("Log In"));
    _loginSpinner->setVisible(loading);
    _webButton->setEnabled(!loading);
    _qrButton->setEnabled(!loading);

    _password->setEchoMode(_passwordHidden ? QLineEdit::Password : QLineEdit::Normal);
    _eyeAction->setIcon(authui::glyphIcon(
        _passwordHidden ? QStringLiteral("visibility_off") : QStringLiteral("visibility"), 22, _look->muted));
    _eyeAction->setToolTip(_passwordHidden ? QStringLiteral("Show password") : QStringLiteral("Hide password"));

    const std::optional<QString> message = _auth.errorMessage();
    _errorBox->setVisible(message.has_value());
    if (message) {
        const QString code = _auth.errorCode().value_or(QString());
        const bool orange = code == kMaxSessions;
        const authui::AuthLook &look = *_look;
        _errorBox->setStyleSheet(
            QStringLiteral("QFrame#loginErrorBox { background: %1; border: 1px solid %2; border-radius: 10px; } "
                           "QLabel { color: %3; background: transparent; font-size: 13px; }")
                .arg(authui::css(orange ? look.warnBg : look.errorBg),
                     authui::css(orange ? look.warnBorder : look.errorBorder),
                     authui::css(orange ? look.warnInk : look.errorInk)));
        _errorMessage->setText(*message);
        _errorTip->setVisible(code == QLatin1String("NETWORK_ERROR"));
        const std::optional<int> active = _auth.activeSessions();
        const std::optional<int> max = _auth.maxSessions();
        _errorSessions->setVisible(active && max);
        if (active && max)
            _errorSessions->setText(QStringLiteral("Active Sessions: %1/%2").arg(*active).arg(*max));
    }
    updateTopGap();
}

bool LoginScreen::validate()
{
    bool ok = true;
    if (_identifier->text().isEmpty()) {
        _identifierError->setText(QStringLiteral("Please enter your email, username, or phone"));
        ok = false;
    }
    _identifierError->setVisible(_identifier->text().isEmpty());
    if (_password->text().isEmpty()) {
        _passwordError->setText(QStringLiteral("Please enter your password"));
        ok = false;
    }
    _passwordError->setVisible(_password->text().isEmpty());
    return ok;
}

void LoginScreen::showRedBar(const QString &title, const QString &detail, int ms)
{
    authui::showMessageBar(this, title, detail, kRedBar, ms, QStringLiteral("loginMessageBar"));
}

QCoro::Task<void> LoginScreen::_handleLogin()
{
    // Return in a field while a sign-in runs must not send a second one.
    if (_auth.isLoading() || !validate())
        co_return;
    QPointer<LoginScreen> self(this);
    AuthProvider *auth = &_auth;
    const QString identifier = _identifier->text().trimmed();
    QString password = _password->text();

    auto attempt = auth->login(identifier, password);
    const bool signedIn = co_await attempt;
    if (!self)
        co_return;
    if (signedIn) {
        _password->clear();
        Q_EMIT this->signedIn();
        co_return;
    }
    if (auth->errorCode().value_or(QString()) != kMaxSessions)
        co_return;

    const std::optional<QJsonArray> sessions = auth->sessions();
    if (!sessions || sessions->isEmpty()) {
        const auto count = [](std::optional<int> n) { return n ? QString::number(*n) : QStringLiteral("?"); };
        showRedBar(QStringLiteral("Maximum sessions reached (") + count(auth->activeSessions()) + QLatin1Char('/') +
                       count(auth->maxSessions()) + QLatin1Char(')'),
                   QStringLiteral("Backend error: Sessions list not provided. Please contact support."), 5000);
        co_return;
    }

    auto *dialog = new MaxSessionsDialog(_deps.sessions, *sessions, identifier, password, this);
    // From here on only the dialog holds the password, and only while it is open.
    password.clear();
    auto closed = AuthDialog::run(dialog);
    const std::optional<QJsonObject> result = co_await closed;
    if (!self || !result || !result->value(QStringLiteral("success")).toBool())
        co_return;
    // The backend stored the token with its answer.
    auto complete = completeSignIn(*result, false);
    const bool done = co_await complete;
    if (!self || !done)
        co_return;
    _password->clear();
    Q_EMIT this->signedIn();
}

QCoro::Task<bool> LoginScreen::completeSignIn(QJsonObject result, bool storeToken)
{
    QPointer<LoginScreen> self(this);
    // The provider outlives every screen; this one may close while the keychain answers.
    AuthProvider *auth = &_auth;
    auto complete = auth->completeSignIn(
        std::move(result), storeToken ? AuthProvider::ResultToken::toStore : AuthProvider::ResultToken::stored);
    const std::optional<QString> failure = co_await complete;
    if (!failure)
        co_return true;
    if (self)
        self->showRedBar(QStringLiteral("Login failed: ") + *failure, QString(), 4000);
    co_return false;
}

QCoro::Task<void> LoginScreen::_handleQrLogin()
{
    auto flow = finishDialogSignIn(new QrLoginDialog(_deps.qr, this), QStringLiteral("QR"));
    co_await flow;
}

QCoro::Task<void> LoginScreen::_handleWebLogin()
{
    auto flow = finishDialogSignIn(new WebLoginDialog(_deps.web, this), QStringLiteral("Web"));
    co_await flow;
}

QCoro::Task<void> LoginScreen::finishDialogSignIn(AuthDialog *dialog, QString kind)
{
    QPointer<LoginScreen> self(this);
    auto closed = AuthDialog::run(dialog);
    const std::optional<QJsonObject> result = co_await closed;
    if (!self || !result || !result->value(QStringLiteral("success")).toBool())
        co_return;
    qInfo().noquote() << QStringLiteral("LoginScreen._handle%1Login: %1 sign-in result arrived").arg(kind);
    auto complete = completeSignIn(*result, true);
    const bool done = co_await complete;
    if (!self || !done)
        co_return;
    Q_EMIT signedIn();
}

} // namespace orvanta
