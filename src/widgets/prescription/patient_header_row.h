#pragma once
// The patient's fields above a prescription: name, age, sex, phone, patient ID and the date,
// with a profile button at the end. The classic card shows upper-case labels over values and
// opens the patient entry on a tap on any field; the two-column layouts show "Label: value"
// with the name as a link. Redrawn in place from the patient block.

#include "models/prescription/prescription_patient_info.h"

#include <QDateTime>
#include <QFrame>
#include <QHash>

#include <functional>

class QLabel;
class QToolButton;

namespace orvanta {

class PatientHeaderRow : public QFrame
{
    Q_OBJECT
public:
    enum class Style { classic, upperSection, template2 };

    PatientHeaderRow(Style style, std::function<void()> onEdit, std::function<void()> onDetails,
                     QWidget *parent = nullptr);

    void setPatient(const PrescriptionPatientInfo &info, const QDateTime &visit);
    // The value shown for a field ("name", "age", "gender", "phone", "patientId", "date").
    QString shownValue(const QString &field) const;
    QToolButton *profileButton() const { return _profile; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *field(const QString &id, const QString &label);

    Style _style;
    std::function<void()> _onEdit;
    std::function<void()> _onDetails;
    QHash<QString, QLabel *> _values;
    QToolButton *_profile = nullptr;
};

} // namespace orvanta
