#pragma once
// The questions the prescription workspace asks while saving and opening: today's other
// prescription of the patient, critical contraindications, and the restore of a draft. Each
// opens a modal dialog over `context` and completes with the doctor's answer; closing a dialog
// without one is the cautious answer (cancel, do not save, start fresh).
//
// Object names: "rxSameDayDialog" with "rxSameDayUpdate", "rxSameDaySeparate",
// "rxSameDayCancel"; "rxSafetyDialog" with "rxSafetySaveAnyway"; "rxRestoreDraftDialog" with
// "rxRestoreDraft", "rxStartFresh".

#include "services/prescription/prescription_draft_keeper.h"
#include "services/prescription/prescription_save_service.h"
#include "services/safety/critical_contraindication_check.h"

#include <QCoro/QCoroTask>

class QWidget;

namespace orvanta::workspace_questions {

QCoro::Task<PrescriptionSaveService::SameDayChoice> askSameDay(QWidget *context,
                                                               PrescriptionSaveService::SameDayConflict conflict);
QCoro::Task<bool> confirmCritical(QWidget *context, CriticalFindings findings);
// The indoor form keeps its content nowhere else: "Discard" (true) or stay.
QCoro::Task<bool> confirmDiscardIndoor(QWidget *context);
QCoro::Task<bool> offerRestore(QWidget *context, PrescriptionDraftKeeper::Offer offer);

} // namespace orvanta::workspace_questions
