#pragma once
// Asks what to do with a prescription that has unsaved edits before the doctor leaves it:
// "Cancel", "Leave" or "Save & Continue". The dimmed background does not close it; closing
// without a choice counts as cancel.
//
// Object names: the dialog "unsavedPrescriptionDialog"; its buttons "unsavedCancelButton",
// "unsavedLeaveButton", "unsavedSaveButton".

#include <QCoro/QCoroTask>

class QWidget;

namespace orvanta {

class UnifiedProDialog;

enum class UnsavedPrescriptionAction { cancel, leave, save };

class UnsavedPrescriptionDialog
{
public:
    UnsavedPrescriptionDialog() = delete;
    static QCoro::Task<UnsavedPrescriptionAction> show(QWidget *context);
    // Opened without waiting (tests); the dialog closes with the action as an int.
    static UnifiedProDialog *open(QWidget *context);
    static UnsavedPrescriptionAction actionOf(const class QVariant &result);
};

} // namespace orvanta
