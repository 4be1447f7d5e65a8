#include "app/prescription_footer_wiring.h"

#include "app/composition.h"
#include "app/prescription_printing.h"
#include "providers/platform_facility_registry.h"
#include "screens/prescription/prescription_workspace_page.h"
#include "services/print/private_pdf_files.h"
#include "widgets/prescription/prescription_share_dialog.h"
#include "widgets/prescription/print_preview_launcher.h"

#include <QCoro/QCoroSignal>
#include <QMessageBox>

namespace orvanta {

namespace {

bool askYesNo(QWidget *parent, const QString &question)
{
    return QMessageBox::question(parent, QStringLiteral("Print"), question) == QMessageBox::Yes;
}

QCoro::Task<void> nothing() { co_return; }

// The launcher is held by the running task until the preview closes.
QCoro::Task<void> showPreview(PrintPreviewLauncher launcher, PrescriptionPrintContent content)
{
    co_await launcher.showPrintPreviewModal(std::move(content));
}

// `files` is held until the dialog, which refers to it, has closed.
QCoro::Task<void> showShare(QPointer<QWidget> parent, PrescriptionShareDialog::Deps deps,
                            SaveAndPrintFlow::ShareRequest request, std::shared_ptr<PrivatePdfFiles> files)
{
    QPointer<PrescriptionShareDialog> dialog = new PrescriptionShareDialog(
        std::move(deps), request.patientName, request.patientPhone, request.doctorName, parent);
    dialog->open();
    co_await qCoro(dialog.data(), &QDialog::finished);
    if (dialog)
        dialog->deleteLater();
}

QCoro::Task<PrescriptionSaveService::Outcome> savedThrough(QPointer<PrescriptionWorkspacePage> page, bool waitForSync)
{
    if (!page)
        co_return PrescriptionSaveService::Outcome{};
    co_return co_await page->save(waitForSync);
}

} // namespace

std::function<QCoro::Task<PrescriptionSaveService::Outcome>(QPointer<PrescriptionWorkspaceState>,
                                                            PrescriptionSaveService::Options)>
saveThrough(PrescriptionWorkspacePage &page)
{
    return [page = QPointer(&page)](QPointer<PrescriptionWorkspaceState>, PrescriptionSaveService::Options options) {
        return savedThrough(page, options.waitForSync);
    };
}

PrescriptionFooterArea *makePrescriptionFooterArea(Composition &services, const PlatformFacilityRegistry *facilities,
                                                   PrescriptionFooterInputs inputs, QWidget *parent)
{
    auto *printing = &services.printing();
    auto *renderer = facilities ? facilities->get<PdfPageRenderingFacility>() : nullptr;
    auto *printer = facilities ? facilities->get<PrintingFacility>() : nullptr;
    auto *sharing = facilities ? facilities->get<SharingFacility>() : nullptr;
    auto *openUrl = facilities ? facilities->get<OpenUrlFacility>() : nullptr;
    // The private share copies live as long as the area's share dialogs need them.
    auto files = std::make_shared<PrivatePdfFiles>(PrivatePdfFiles::Deps{PrivatePdfFiles::defaultFolder()});
    auto host = std::make_shared<QPointer<QWidget>>();

    SaveAndPrintFlow::Deps flow;
    flow.save = std::move(inputs.save);
    flow.printInputs = [printing] { return printing->doctorInputs(); };
    flow.makePdf = [printing](PrescriptionPrintContent c) { return printing->makePdf(std::move(c)); };
    flow.showPreview = [printing, renderer, printer, host](PrescriptionPrintContent content) {
        if (!renderer || !printer || !*host)
            throw std::runtime_error("printing is not available");
        return showPreview(PrintPreviewLauncher({printing->previewDeps(*renderer, *printer, &askYesNo), *host}),
                           std::move(content));
    };
    flow.openShare = [files, sharing, openUrl, host](SaveAndPrintFlow::ShareRequest request) -> QCoro::Task<void> {
        if (!sharing || !openUrl || !*host)
            return nothing();
        PrescriptionShareDialog::Deps deps{request.makePdf,
                                           *files,
                                           *sharing,
                                           *openUrl,
                                           PrescriptionShareDialog::configuredMessagingName(),
                                           PrescriptionShareDialog::configuredSendAddress()};
        return showShare(*host, std::move(deps), std::move(request), files);
    };
    flow.notify = std::move(inputs.notify);

    auto *area = new PrescriptionFooterArea({.state = inputs.state,
                                             .flow = std::move(flow),
                                             .monitoring = nullptr,
                                             .agent = nullptr,
                                             .alertBody = {},
                                             .theme = inputs.theme,
                                             .tokens = inputs.tokens,
                                             .premium = inputs.premium,
                                             .severeUnacknowledged = {}},
                                            parent);
    *host = area;
    return area;
}

} // namespace orvanta
