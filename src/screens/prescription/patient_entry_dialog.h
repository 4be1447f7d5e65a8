#pragma once
// The patient's name, age, sex and phone, edited over the workspace: what the patient rows of
// the layouts open until the patient registry's own dialog is plugged in. Save hands the
// edited block to `onSave`; an unknown sex stays unknown (stored blank).

#include "models/prescription/prescription_patient_info.h"

#include <QDialog>

#include <functional>

namespace orvanta {

class PatientEntryDialog : public QDialog
{
    Q_OBJECT
public:
    PatientEntryDialog(const PrescriptionPatientInfo &patient, std::function<void(PrescriptionPatientInfo)> onSave,
                       QWidget *parent = nullptr);

    // Opens the dialog without waiting; it deletes itself when closed.
    static PatientEntryDialog *open(const PrescriptionPatientInfo &patient,
                                    std::function<void(PrescriptionPatientInfo)> onSave, QWidget *parent);
};

} // namespace orvanta
