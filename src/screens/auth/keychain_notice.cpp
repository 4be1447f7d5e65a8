#include "screens/auth/keychain_notice.h"

#include "screens/auth/auth_look.h"
#include "screens/auth/auth_widgets.h"
#include "services/config/preferences.h"
#include "services/config/secure_key_store.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace orvanta {

namespace {
// An entry nobody stores: reading it only asks whether the keychain answers.
const QString kProbeEntry = QStringLiteral("keychain_check");
} // namespace

KeychainNotice::KeychainNotice(const authui::AuthLook &look, Deps deps, QWidget *parent) : QFrame(parent), _deps(deps)
{
    setObjectName(QStringLiteral("loginKeychainNotice"));
    setStyleSheet(
        QStringLiteral("QFrame#loginKeychainNotice { background: %1; border: 1px solid %2; border-radius: 12px; } "
                       "QLabel { color: %3; background: transparent; font-size: 12.5px; }")
            .arg(authui::css(look.warnBg), authui::css(look.warnBorder), authui::css(look.warnInk)));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(6);
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    titleRow->addWidget(authui::glyphLabel(QStringLiteral("vpn_key"), 18, look.warnInk, this));
    auto *title = new QLabel(QStringLiteral("No system keychain on this computer"), this);
    title->setStyleSheet(QStringLiteral("font-weight: 700; font-size: 13.5px;"));
    titleRow->addWidget(title, 1);
    column->addLayout(titleRow);

    auto *text = new QLabel(this);
    text->setObjectName(QStringLiteral("loginKeychainNoticeText"));
    text->setWordWrap(true);
    text->setTextFormat(Qt::PlainText);
    text->setText(QStringLiteral(
        "You can sign in and work as usual, and your records stay encrypted. Without a keychain, though:\n"
        "• the key of your records is kept in a file beside them,\n"
        "• you stay signed in only until Orvanta RX closes,\n"
        "• signing in without a connection is not available.\n"
        "To have all of this, install and unlock a Secret Service such as GNOME Keyring or KWallet, "
        "then start Orvanta RX again."));
    column->addWidget(text);

    auto *dismiss = new QPushButton(QStringLiteral("Got it"), this);
    dismiss->setObjectName(QStringLiteral("loginKeychainNoticeDismiss"));
    dismiss->setCursor(Qt::PointingHandCursor);
    dismiss->setStyleSheet(QStringLiteral("QPushButton { background: transparent; color: %1; border: 1px solid %2; "
                                          "border-radius: 8px; padding: 4px 14px; font-weight: 600; }")
                               .arg(authui::css(look.warnInk), authui::css(look.warnBorder)));
    connect(dismiss, &QPushButton::clicked, this, [this] { this->dismiss(); });
    column->addWidget(dismiss, 0, Qt::AlignRight);

    hide();
    // On the next turn of the event loop, so whoever creates the notice hears the answer.
    QTimer::singleShot(0, this, [this] { check(); });
}

QCoro::Task<void> KeychainNotice::check()
{
    QPointer<KeychainNotice> self(this);
    bool available = true;
    try {
        auto read = _deps.keychain.read(kProbeEntry);
        co_await read;
    } catch (const std::exception &) {
        available = false;
    }
    if (!self)
        co_return;
    _available = available;
    Preferences &prefs = _deps.preferences;
    if (available) {
        prefs.remove(QString::fromLatin1(kDismissedKey));
    } else {
        const bool dismissed = prefs.getBool(QString::fromLatin1(kDismissedKey)).value_or(false);
        qInfo() << "KeychainNotice.check: no system keychain;"
                << (dismissed ? "the doctor was told before" : "telling the doctor");
        setVisible(!dismissed);
    }
    Q_EMIT checked(available);
}

void KeychainNotice::dismiss()
{
    _deps.preferences.setBool(QString::fromLatin1(kDismissedKey), true);
    hide();
}

} // namespace orvanta
