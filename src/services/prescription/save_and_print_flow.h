#pragma once
// The footer's three actions. Save and Save & Print first have the doctor confirm whose
// prescription it is (once per patient: asked again when the name, age, id, phone, sex or
// internal id changes). Save & Print then saves, waits for the upload within a limit and opens
// the print preview with the values of that moment, the record's UUID and QR text included.
//
// A refused or failed save prints nothing: the save's own message stands. When the upload
// fails (offline) or outlasts the limit, the prescription is printed with what the local record
// holds and the doctor is told the upload will follow; an unreachable backend never holds the
// page longer than the limit. Send SMS opens the share dialog with a PDF builder that reads the
// workspace each time it is asked; sharing saves nothing.
//
// Dialogs, the preview and the share dialog come in through Deps. Event loop only; the
// workspace may go while a step waits: the flow then stops.

#include "services/prescription/prescription_print_values.h"
#include "services/prescription/prescription_save_service.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QPointer>

#include <chrono>
#include <functional>

namespace orvanta {

class SaveAndPrintFlow
{
public:
    static inline const QString kPreviewErrorPrefix = QStringLiteral("Error opening print preview: ");
    static inline const QString kOffline
        = QStringLiteral("Saved on this computer — printing now; the upload will follow when the connection is back.");
    // %1: the limit in seconds.
    static inline const QString kSlowUpload
        = QStringLiteral("The upload did not finish within %1 s — printing now; it goes on in the background.");

    struct IdentityQuestion
    {
        QString name;
        QString age;
        QString patientId;
        // The phone as given; the dialog masks it (maskPhone).
        QString phone;
    };

    struct ShareRequest
    {
        QString patientName;
        QString patientPhone;
        QString doctorName;
        // The PDF of the workspace as it stands when asked; throws when the workspace is gone.
        std::function<QCoro::Task<QByteArray>()> makePdf;
    };

    struct Deps
    {
        std::function<QCoro::Task<PrescriptionSaveService::Outcome>(QPointer<PrescriptionWorkspaceState>,
                                                                    PrescriptionSaveService::Options)>
            save;
        // "Confirm & Save" answers true; Cancel or a dismissed dialog false.
        std::function<QCoro::Task<bool>(IdentityQuestion)> confirmIdentity;
        // The doctor, print visibility, section orders and date of this moment.
        std::function<PrintValueInputs()> printInputs;
        // The print preview; may throw.
        std::function<QCoro::Task<void>(PrescriptionPrintContent)> showPreview;
        // The print service's PDF of the values.
        std::function<QCoro::Task<QByteArray>(PrescriptionPrintContent)> makePdf;
        std::function<QCoro::Task<void>(ShareRequest)> openShare;
        std::function<void(PrescriptionSaveService::Message)> notify;
        // After every stored save (the alert chips). May be empty.
        std::function<void()> saved;
        std::chrono::milliseconds syncLimit = std::chrono::seconds(20);
    };

    struct PrintResult
    {
        bool printed = false;
        // The values handed to the preview, when it was opened.
        std::optional<PrescriptionPrintContent> values;
        // Why nothing was printed, or what the doctor was told about the upload.
        QString message;
    };

    explicit SaveAndPrintFlow(Deps deps);

    // The footer's Save.
    QCoro::Task<PrescriptionSaveService::Outcome> save(QPointer<PrescriptionWorkspaceState> state);
    QCoro::Task<PrintResult> saveAndPrint(QPointer<PrescriptionWorkspaceState> state);
    QCoro::Task<void> share(QPointer<PrescriptionWorkspaceState> state);

    // Non-digits dropped; fewer than 4 digits "****"; else a star per digit but the last four.
    static QString maskPhone(const QString &phone);
    // The name or the patient id is blank.
    static bool isIncomplete(const QString &name, const QString &patientId);

private:
    // True once the doctor confirmed this patient's identity (asked at most once per identity).
    QCoro::Task<bool> _confirmIdentity(QPointer<PrescriptionWorkspaceState> state);
    static QString _identityKey(const PrescriptionWorkspaceState &state);

    Deps _deps;
    QString _confirmedKey;
};

} // namespace orvanta
