#pragma once
// Asked before a sign-out while work has not reached the backend: says how many prescriptions,
// patients and investigation results are waiting, and lets the doctor sync first, sign out
// keeping them (they stay encrypted in his own stores until he signs in again), or discard
// them — which needs an explicit tick first. Cancel (or Escape) signs nobody out.
//
// "Sync now" runs the given sync, then counts again: with nothing left the dialog closes with
// `keep` (nothing is lost); otherwise the new counts are shown and the doctor chooses.
//
// Object names: "signOutDialog", "signOutPendingText", "signOutSyncStatus",
// "signOutSyncButton", "signOutKeepButton", "signOutDiscardConfirm" (a check box),
// "signOutDiscardButton", "signOutCancelButton".

#include "screens/auth/auth_dialog.h"
#include "services/auth/auth_provider.h"

#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;

namespace orvanta {

namespace authui {
class BusySpinner;
}

class SignOutDialog : public AuthDialog
{
    Q_OBJECT
public:
    enum class Choice { cancel, keep, discard };
    using SyncNow = std::function<QCoro::Task<void>()>;
    using Recount = std::function<QCoro::Task<PendingUploads>()>;

    SignOutDialog(PendingUploads pending, SyncNow syncNow, Recount recount, QWidget *parent = nullptr);

    // "3 prescriptions, 1 patient and 2 investigation results have not been uploaded yet."
    static QString pendingText(const PendingUploads &pending);

    Choice choice() const { return _choice; }
    bool isSyncing() const { return _syncing; }

public Q_SLOTS:
    void reject() override;

private:
    QCoro::Task<void> syncFirst();
    void choose(Choice choice);
    void refresh();

    PendingUploads _pending;
    SyncNow _syncNow;
    Recount _recount;
    Choice _choice = Choice::cancel;
    bool _syncing = false;

    QLabel *_text = nullptr;
    QLabel *_syncStatus = nullptr;
    QPushButton *_sync = nullptr;
    authui::BusySpinner *_syncSpinner = nullptr;
    QPushButton *_keep = nullptr;
    QCheckBox *_confirmDiscard = nullptr;
    QPushButton *_discard = nullptr;
    QPushButton *_cancel = nullptr;
};

} // namespace orvanta
