#pragma once
// The prescription's print pipeline as the workspace uses it for Save & Print and Send SMS: the
// stored print settings, the header, the signature lines and the PDF builder, and the preview's
// dependencies over the platform's rendering and printing. Printing goes through the system
// print dialog; the local print service stays off until a settings screen can turn it on.
//
// Built once by the composition root; event loop only.

#include "services/clinical/follow_up_display.h"
#include "services/clinical/history_line_formatter.h"
#include "services/prescription/prescription_print_content.h"
#include "services/prescription/prescription_print_service.h"
#include "services/prescription/prescription_print_values.h"
#include "services/prescription/print_settings_source.h"
#include "services/prescription/rx_header_service.h"
#include "services/prescription/signature_content_bus.h"
#include "services/prescription/signature_content_settings_service.h"
#include "widgets/prescription/print_preview_modal.h"

#include <QCoro/QCoroTask>

namespace orvanta {

class ApiService;
class AuthProvider;
class DoctorSessionHolder;
class Preferences;

class PrescriptionPrinting
{
public:
    struct Deps
    {
        Preferences &prefs;
        const DoctorSessionHolder &doctor;
        ApiService &api;
        AuthProvider &auth;
    };

    explicit PrescriptionPrinting(Deps deps);
    ~PrescriptionPrinting();

    QCoro::Task<QByteArray> makePdf(PrescriptionPrintContent content);
    // The preview modal's dependencies; `confirm` asks the doctor a yes-or-no question.
    PrintPreviewModal::Deps previewDeps(PdfPageRenderingFacility &renderer, PrintingFacility &printing,
                                        std::function<bool(QWidget *, const QString &)> confirm);
    // The signed-in doctor's name, registration and profile subtitle (none without a user),
    // his history settings and today's date, for the print values.
    PrintValueInputs doctorInputs() const;

private:
    class StoredCustomItems;
    class FollowUpText;

    Deps _deps;
    SignatureContentBus _signatureBus;
    SignatureContentSettingsService _signature;
    PreferencePrintSettingsSource _settings;
    RxHeaderService _header;
    std::unique_ptr<CustomExamItemsCodec> _customItems;
    std::unique_ptr<FollowUpDisplay> _followUp;
    std::unique_ptr<PrescriptionPrintService> _print;
    HistoryLineFormatter _history;
};

} // namespace orvanta
