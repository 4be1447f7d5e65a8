#pragma once
// Builds the prescription PDF. One call reads the doctor's settings afresh (or takes the live
// preview's unsaved layout and header), resolves them once into the build's own context, lays
// out the patient block and the two columns of clinical sections and the Rx block, flows them
// across pages with the page furniture (custom header and footer, signature, QR code, border,
// divider) and returns the bytes. Nothing of one build is seen by another, even when several
// run at once and interleave at their waits.
//
// Failures: too little room for the body fails with PrintLayoutError (its message tells what
// to reduce); a layout that needs more than the page limit with two columns is written again as
// one column; Bangla without a Bangla font fails with BanglaFontStateError. Every failure is
// logged and passed on.
//
// Event loop thread only (fonts). The dependencies outlive the service.

#include "services/prescription/prescription_print_content.h"

#include <QByteArray>
#include <QCoro/QCoroTask>

#include <optional>

namespace orvanta {

class CustomExamItemsCodec;
class FollowUpDisplay;
class PrintSettingsSource;
class RxHeaderService;
struct PrintBuildContext;

class PrescriptionPrintService
{
public:
    struct Deps
    {
        PrintSettingsSource &settings;
        RxHeaderService &header;
        const FollowUpDisplay &followUp;
        const CustomExamItemsCodec &customExamItems;
        // The Rx mark drawing of section titles ("icons/rx_mark.svg" of the assets).
        QString rxMarkAsset = QStringLiteral("icons/rx_mark.svg");
        int pageLimit = 50;
    };
    explicit PrescriptionPrintService(Deps deps);

    // The PDF of one prescription.
    QCoro::Task<QByteArray> generatePdfBytes(PrescriptionPrintContent content);
    // The workspace's preview: the stored settings only (no live layout, header or switch).
    QCoro::Task<QByteArray> previewPdf(PrescriptionPrintContent content);

    // The context the last build resolved (tests and diagnostics).
    const std::optional<PrintBuildContext> &lastContext() const;

private:
    QCoro::Task<void> initializeFonts();
    QByteArray build(const PrescriptionPrintContent &content, const PrintBuildContext &context);

    Deps _deps;
    std::optional<QByteArray> _rxMark;
    std::shared_ptr<std::optional<PrintBuildContext>> _lastContext;
};

} // namespace orvanta
