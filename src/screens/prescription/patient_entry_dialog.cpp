#include "screens/prescription/patient_entry_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

namespace orvanta {

PatientEntryDialog::PatientEntryDialog(const PrescriptionPatientInfo &p,
                                       std::function<void(PrescriptionPatientInfo)> onSave, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("patientEntryDialog"));
    setWindowTitle(QStringLiteral("Patient"));
    auto *form = new QFormLayout(this);
    auto *name = new QLineEdit(p.name(), this);
    name->setObjectName(QStringLiteral("rxPatientName"));
    auto *age = new QLineEdit(p.age(), this);
    age->setObjectName(QStringLiteral("rxPatientAge"));
    auto *gender = new QComboBox(this);
    gender->setObjectName(QStringLiteral("rxPatientGender"));
    // The first entry is an unknown sex: shown as such, stored as blank, never assumed.
    gender->addItem(QStringLiteral("Not set"), QString());
    for (const QString &g : {QStringLiteral("Male"), QStringLiteral("Female"), QStringLiteral("Other")})
        gender->addItem(g, g);
    gender->setCurrentIndex(std::max(0, gender->findData(p.gender())));
    auto *phone = new QLineEdit(p.phone().value_or(QString()), this);
    phone->setObjectName(QStringLiteral("rxPatientPhone"));
    form->addRow(QStringLiteral("Name"), name);
    form->addRow(QStringLiteral("Age"), age);
    form->addRow(QStringLiteral("Sex"), gender);
    form->addRow(QStringLiteral("Phone"), phone);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Cancel | QDialogButtonBox::Save, this);
    buttons->button(QDialogButtonBox::Save)->setObjectName(QStringLiteral("rxPatientSave"));
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::accepted, this, [=, this] {
        PrescriptionPatientInfo::OptionalFields opt{p.internalPatientId(), p.phone(),      p.bloodGroup(),
                                                    p.address(),           p.email(),      p.occupation(),
                                                    p.referredBy()};
        const QString typedPhone = phone->text().trimmed();
        opt.phone = typedPhone.isEmpty() ? std::nullopt : std::optional(typedPhone);
        const PrescriptionPatientInfo edited(name->text(), age->text(), gender->currentData().toString(), p.date(),
                                             p.patientId(), opt);
        if (onSave)
            onSave(edited);
        accept();
    });
}

PatientEntryDialog *PatientEntryDialog::open(const PrescriptionPatientInfo &patient,
                                             std::function<void(PrescriptionPatientInfo)> onSave, QWidget *parent)
{
    auto *dialog = new PatientEntryDialog(patient, std::move(onSave), parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->QDialog::open();
    return dialog;
}

} // namespace orvanta
