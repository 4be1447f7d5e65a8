#pragma once
// What the doctor sees of an offered release: the update dialog, "You're up to date" and
// "Update check failed", and the red message after a failed installation.
//
// Where an installer downloaded here cannot run (every platform but Windows) the dialog
// offers the release's download page in the browser instead of downloading an installer.
//
// Object names of the update dialog's parts: "updateCurrentReleaseValue",
// "updateLatestReleaseValue", "updateDownloadSizeValue", "updateMessage", "updateReleaseNotes",
// "updateProgressBar", "updateProgressText", "updateLaterButton", "updateInstallButton";
// the failure message bar is "updateFailedMessage".

#include <QCoro/QCoroTask>
#include <QString>
#include <QUrl>

#include <functional>

class QWidget;

namespace orvanta {

class UnifiedProDialog;
class UpdateProvider;

namespace UpdateDialogs {

// What the dialogs do outside themselves; a null member does the default.
struct Effects
{
    // Opens a web address; default: the desktop's browser.
    std::function<bool(const QUrl &)> openUrl;
    // Shows the red failure message; default: a label at the bottom of the context's window.
    std::function<void(QWidget *, const QString &)> showFailure;
};

// Checks when needed, then shows the fitting dialog (Part of the update offer's flow):
// no offer or forced → a forced check first; no offer afterwards → the up-to-date or the
// check-failed dialog when forced, nothing otherwise; an offer → the update dialog.
QCoro::Task<void> showUpdateDialog(UpdateProvider &provider, QWidget *context, bool force = false,
                                   Effects effects = {});

// The update dialog for the current offer, opened over `context`; null without an offer.
UnifiedProDialog *openUpdateDialog(UpdateProvider &provider, QWidget *context, Effects effects = {});

// Downloads, verifies and launches; a failure is shown as "Update failed: " + its text form.
QCoro::Task<void> downloadAndInstall(UpdateProvider &provider, QWidget *context, Effects effects = {});

// "12%"-style text: fraction x 100 limited to 0..100 and rounded, then "% downloaded".
QString progressText(double fraction);

} // namespace UpdateDialogs

} // namespace orvanta
