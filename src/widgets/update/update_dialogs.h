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

// Checks when needed, then shows the fitting dialog (Part of the update offer's flow):
// no offer or forced → a forced check first; no offer afterwards → the up-to-date or the
// check-failed dialog when forced, nothing otherwise; an offer → the update dialog.
QCoro::Task<void> showUpdateDialog(UpdateProvider &provider, QWidget *context, bool force = false);

// The update dialog for the current offer, opened over `context`; null without an offer.
UnifiedProDialog *openUpdateDialog(UpdateProvider &provider, QWidget *context);

// Downloads, verifies and launches; a failure is shown as "Update failed: " + its text form.
QCoro::Task<void> downloadAndInstall(UpdateProvider &provider, QWidget *context);

// "12%"-style text: fraction x 100 limited to 0..100 and rounded, then "% downloaded".
QString progressText(double fraction);

// Tests: what opens a web address (default: the desktop's browser), and what shows the
// red message bar (default: a label at the bottom of the context's window).
void setUrlOpenerForTesting(std::function<bool(const QUrl &)> opener);
void setMessageBarForTesting(std::function<void(QWidget *, const QString &)> show);

} // namespace UpdateDialogs

} // namespace orvanta
