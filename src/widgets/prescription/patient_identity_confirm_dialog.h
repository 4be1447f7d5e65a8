#pragma once
// "তথ্য যাচাই করুন" / Confirm Patient: the patient's name, age, id and masked phone before a
// save, with a warning when the name or id is missing. Cancel and a dismissed dialog answer
// false; "Confirm & Save" answers true.

#include "services/prescription/save_and_print_flow.h"

#include <QCoro/QCoroTask>
#include <QDialog>

namespace orvanta {

class PatientIdentityConfirmDialog : public QDialog
{
    Q_OBJECT
public:
    PatientIdentityConfirmDialog(const SaveAndPrintFlow::IdentityQuestion &question, QWidget *parent = nullptr);

    // Opens the dialog over `parent` and answers when it closes.
    static QCoro::Task<bool> ask(QWidget *parent, SaveAndPrintFlow::IdentityQuestion question);
};

} // namespace orvanta
