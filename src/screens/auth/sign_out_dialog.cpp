#include "screens/auth/sign_out_dialog.h"

#include "screens/auth/auth_look.h"
#include "screens/auth/auth_widgets.h"

#include <QCheckBox>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvanta {

namespace {

const QColor kOrange(0xF5, 0x7C, 0x00);

QString counted(int n, const QString &one, const QString &many)
{
    return QString::number(n) + QLatin1Char(' ') + (n == 1 ? one : many);
}

QPushButton *button(const QString &text, const QString &name, const QString &style, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setCursor(Qt::PointingHandCursor);
    b->setMinimumHeight(40);
    b->setStyleSheet(style);
    return b;
}

} // namespace

QString SignOutDialog::pendingText(const PendingUploads &pending)
{
    QStringList parts;
    if (pending.prescriptions > 0)
        parts << counted(pending.prescriptions, QStringLiteral("prescription"), QStringLiteral("prescriptions"));
    if (pending.patients > 0)
        parts << counted(pending.patients, QStringLiteral("patient"), QStringLiteral("patients"));
    if (pending.results > 0)
        parts << counted(pending.results, QStringLiteral("investigation result"), QStringLiteral("investigation results"));
    if (parts.isEmpty())
        return pending.unknown ? QStringLiteral("Some of your work may not have been uploaded yet.")
                               : QStringLiteral("Everything has been uploaded.");
    QString list = parts.takeLast();
    if (!parts.isEmpty())
        list = parts.join(QStringLiteral(", ")) + QStringLiteral(" and ") + list;
    const bool one = pending.total() == 1;
    return list + (one ? QStringLiteral(" has") : QStringLiteral(" have")) + QStringLiteral(" not been uploaded yet.");
}

SignOutDialog::SignOutDialog(PendingUploads pending, SyncNow syncNow, Recount recount, QWidget *parent)
    : AuthDialog(parent), _pending(pending), _syncNow(std::move(syncNow)), _recount(std::move(recount))
{
    const authui::AuthLook &look = authui::AuthLook::at(parent);
    setObjectName(QStringLiteral("signOutDialog"));
    setWindowTitle(QStringLiteral("Sign out"));
    setFixedWidth(460);
    setStyleSheet(
        QStringLiteral("QDialog#signOutDialog { background: %1; } QLabel { background: transparent; color: %2; }")
            .arg(authui::css(look.card), authui::css(look.ink)));

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(12);

    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(10);
    titleRow->addWidget(authui::glyphLabel(QStringLiteral("cloud_upload"), 26, kOrange, this));
    auto *title = new QLabel(QStringLiteral("Work not uploaded yet"), this);
    title->setStyleSheet(QStringLiteral("font-size: 19px; font-weight: 700;"));
    titleRow->addWidget(title, 1);
    column->addLayout(titleRow);

    _text = new QLabel(this);
    _text->setObjectName(QStringLiteral("signOutPendingText"));
    _text->setWordWrap(true);
    _text->setStyleSheet(QStringLiteral("font-size: 14px; font-weight: 600;"));
    column->addWidget(_text);
    auto *explain = new QLabel(QStringLiteral("Sync now to upload it before signing out. If you sign out without syncing, "
                                              "it stays encrypted on this computer and is uploaded the next time you "
                                              "sign in here."),
                               this);
    explain->setWordWrap(true);
    explain->setStyleSheet(QStringLiteral("font-size: 13px; color: %1;").arg(authui::css(look.inkSoft)));
    column->addWidget(explain);

    _syncStatus = new QLabel(this);
    _syncStatus->setObjectName(QStringLiteral("signOutSyncStatus"));
    _syncStatus->setWordWrap(true);
    _syncStatus->setTextFormat(Qt::PlainText);
    _syncStatus->setStyleSheet(QStringLiteral("font-size: 12px; color: %1;").arg(authui::css(look.warnInk)));
    _syncStatus->hide();
    column->addWidget(_syncStatus);

    const QString primary
        = QStringLiteral("QPushButton { background: %1; color: #FFFFFF; border: none; border-radius: 8px; "
                         "font-size: 14px; font-weight: 600; padding: 0 16px; } "
                         "QPushButton:disabled { background: %2; }")
              .arg(authui::css(QColor(0x25, 0x63, 0xEB)), authui::css(look.fieldBorder));
    const QString outlined = QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %3; "
                                            "border-radius: 8px; font-size: 14px; font-weight: 600; padding: 0 16px; } "
                                            "QPushButton:disabled { color: %4; }")
                                 .arg(authui::css(look.card), authui::css(look.ink), authui::css(look.fieldBorder),
                                      authui::css(look.faint));
    _sync = button(QStringLiteral("Sync now"), QStringLiteral("signOutSyncButton"), primary, this);
    auto *face = new QHBoxLayout(_sync);
    face->setContentsMargins(0, 0, 0, 0);
    _syncSpinner = new authui::BusySpinner(18, Qt::white, _sync);
    face->addWidget(_syncSpinner, 0, Qt::AlignCenter);
    _syncSpinner->hide();
    _sync->setEnabled(bool(_syncNow));
    connect(_sync, &QPushButton::clicked, this, [this] { syncFirst(); });
    column->addWidget(_sync);

    _keep = button(QStringLiteral("Sign out and keep them on this computer"), QStringLiteral("signOutKeepButton"), outlined, this);
    connect(_keep, &QPushButton::clicked, this, [this] { choose(Choice::keep); });
    column->addWidget(_keep);

    auto *discardBox = new QFrame(this);
    discardBox->setObjectName(QStringLiteral("signOutDiscardBox"));
    discardBox->setStyleSheet(QStringLiteral("QFrame#signOutDiscardBox { background: %1; border: 1px solid %2; "
                                             "border-radius: 8px; }")
                                  .arg(authui::css(look.errorBg), authui::css(look.errorBorder)));
    auto *discardColumn = new QVBoxLayout(discardBox);
    discardColumn->setContentsMargins(12, 10, 12, 10);
    discardColumn->setSpacing(8);
    _confirmDiscard = new QCheckBox(QStringLiteral("I understand that discarded work cannot be recovered"), discardBox);
    _confirmDiscard->setObjectName(QStringLiteral("signOutDiscardConfirm"));
    _confirmDiscard->setStyleSheet(
        QStringLiteral("QCheckBox { font-size: 13px; color: %1; background: transparent; spacing: 8px; } "
                       "QCheckBox::indicator { width: 16px; height: 16px; border: 1.5px solid %1; border-radius: 3px; "
                       "background: %2; } QCheckBox::indicator:checked { background: #DC2626; image: none; }")
            .arg(authui::css(look.errorInk), authui::css(look.card)));
    connect(_confirmDiscard, &QCheckBox::toggled, this, [this] { refresh(); });
    discardColumn->addWidget(_confirmDiscard);
    _discard
        = button(QStringLiteral("Discard them and sign out"), QStringLiteral("signOutDiscardButton"),
                 QStringLiteral("QPushButton { background: #DC2626; color: #FFFFFF; border: none; border-radius: 8px; "
                                "font-size: 14px; font-weight: 600; padding: 0 16px; } "
                                "QPushButton:disabled { background: %1; }")
                     .arg(look.isDark ? authui::css(look.errorBorder) : QStringLiteral("#FCA5A5")),
                 discardBox);
    connect(_discard, &QPushButton::clicked, this, [this] { choose(Choice::discard); });
    discardColumn->addWidget(_discard);
    column->addWidget(discardBox);

    auto *cancelRow = new QHBoxLayout;
    cancelRow->addStretch();
    _cancel = button(QStringLiteral("Cancel"), QStringLiteral("signOutCancelButton"),
                     QStringLiteral("QPushButton { background: transparent; color: %1; border: none; font-weight: 600; "
                                    "padding: 0 12px; } QPushButton:disabled { color: %2; }")
                         .arg(authui::css(look.inkSoft), authui::css(look.faint)),
                     this);
    connect(_cancel, &QPushButton::clicked, this, [this] { reject(); });
    cancelRow->addWidget(_cancel);
    column->addLayout(cancelRow);

    refresh();
}

void SignOutDialog::reject()
{
    // While a sync runs the choice waits for its outcome.
    if (_syncing)
        return;
    _choice = Choice::cancel;
    AuthDialog::reject();
}

void SignOutDialog::choose(Choice choice)
{
    if (_syncing || isClosed())
        return;
    if (choice == Choice::discard && !_confirmDiscard->isChecked())
        return;
    _choice = choice;
    accept();
}

QCoro::Task<void> SignOutDialog::syncFirst()
{
    if (_syncing || !_syncNow)
        co_return;
    _syncing = true;
    _syncStatus->hide();
    refresh();

    QPointer<SignOutDialog> self(this);
    const SyncNow syncNow = _syncNow;
    const Recount recount = _recount;
    QString failure;
    PendingUploads left = _pending;
    try {
        auto sync = syncNow();
        co_await sync;
        if (recount) {
            auto count = recount();
            left = co_await count;
        }
    } catch (const std::exception &e) {
        failure = QString::fromUtf8(e.what());
        qWarning() << "SignOutDialog.syncFirst: sync failed:" << e.what();
    }
    if (!self || isClosed())
        co_return;
    _syncing = false;
    _pending = left;
    if (failure.isEmpty() && !left.any()) {
        _choice = Choice::keep; // nothing left that could be lost
        accept();
        co_return;
    }
    _syncStatus->setText(failure.isEmpty() ? QStringLiteral("Some work could not be uploaded. Check the connection and "
                                                            "try again, or choose below.")
                                           : QStringLiteral("Sync failed: ") + failure);
    _syncStatus->show();
    refresh();
}

void SignOutDialog::refresh()
{
    _text->setText(pendingText(_pending));
    _sync->setText(_syncing ? QString() : QStringLiteral("Sync now"));
    _syncSpinner->setVisible(_syncing);
    _sync->setEnabled(!_syncing && bool(_syncNow));
    _keep->setEnabled(!_syncing);
    _confirmDiscard->setEnabled(!_syncing);
    _discard->setEnabled(!_syncing && _confirmDiscard->isChecked());
    _cancel->setEnabled(!_syncing);
    adjustSize();
}

} // namespace orvanta
