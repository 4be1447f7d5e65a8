#pragma once
// Asked before Save & Print: the patient's name, age, ID and phone (all but the last four
// digits masked), with a warning strip when the name or the ID is missing. "Confirm & Save"
// and "Cancel" call their callbacks; the caller closes the dialog.

#include <QDialog>

#include <functional>
#include <optional>

namespace orvanta {

class PatientIdentityConfirmDialog : public QDialog
{
    Q_OBJECT
public:
    PatientIdentityConfirmDialog(const QString &name, const QString &age, const QString &patientId,
                                 const std::optional<QString> &phone, std::function<void()> onConfirm,
                                 std::function<void()> onCancel, QWidget *parent = nullptr);

    // The name or the ID is blank.
    static bool isIncomplete(const QString &name, const QString &patientId);
    // Digits only; "****" below four digits, else one "*" per digit but the last four.
    static QString maskPhone(const QString &phone);
};

} // namespace orvanta
