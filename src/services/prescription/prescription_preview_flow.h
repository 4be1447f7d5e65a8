#pragma once
// Preview of the prescription being written: a prescription never stored is saved first (no
// messages, waiting for the upload attempt); when that save does not store it, the preview
// stops with the save's own message, so a failure is never shown as a preview of a stored
// prescription. Then the PDF is built and shown under the file name
// "Prescription_<name>_<yyyy-MM-dd>.pdf".
//
// The PDF and its dialog belong to the print subsystem and come in through Deps. Event loop
// only; the workspace may go while the preview waits: it then stops.

#include "services/prescription/prescription_save_service.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QDate>
#include <QPointer>
#include <QString>

#include <functional>

namespace orvanta {

class PrescriptionPreviewFlow
{
public:
    struct Deps
    {
        std::function<QCoro::Task<PrescriptionSaveService::Outcome>(QPointer<PrescriptionWorkspaceState>,
                                                                    PrescriptionSaveService::Options)>
            save;
        // The print service's PDF of the workspace as it stands.
        std::function<QCoro::Task<QByteArray>(QPointer<PrescriptionWorkspaceState>)> buildPdf;
        std::function<QCoro::Task<void>(QByteArray pdf, QString fileName)> show;
        std::function<QDate()> today = &QDate::currentDate;
    };

    struct Result
    {
        bool shown = false;
        // Why nothing was shown; empty when it was.
        QString message;
    };

    explicit PrescriptionPreviewFlow(Deps deps);

    QCoro::Task<Result> preview(QPointer<PrescriptionWorkspaceState> state);

    // "/", "\" and ":" become "-"; an empty name is "Patient".
    static QString fileName(const QString &patientName, const QDate &today);

private:
    Deps _deps;
};

} // namespace orvanta
