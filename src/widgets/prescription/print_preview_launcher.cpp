#include "widgets/prescription/print_preview_launcher.h"

#include <QCoro/QCoroSignal>
#include <QPointer>

namespace orvanta {

QCoro::Task<void> PrintPreviewLauncher::showPrintPreviewModal(PrescriptionPrintContent content)
{
    QPointer<PrintPreviewModal> modal = new PrintPreviewModal(_deps.modal, std::move(content), _deps.parent);
    // Deleted here once it has finished, not by the close itself: the awaiting connection is
    // queued on the dialog and would die with it.
    modal->open();
    co_await qCoro(modal.data(), &QDialog::finished);
    if (modal)
        modal->deleteLater();
}

} // namespace orvanta
