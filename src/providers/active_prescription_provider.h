#pragma once
// A read-only mirror of the prescription being written, so that side panels, the live preview
// and the AI features read it without reaching into the prescription screen. The prescription
// screen is the only writer.

#include "models/medicine/medicine.h"
#include "models/prescription/clinical_data.h"
#include "models/prescription/prescription_patient_info.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QStringList>

#include <memory>
#include <optional>

namespace orvanta {

class ActivePrescriptionProvider : public QObject
{
    Q_OBJECT
public:
    explicit ActivePrescriptionProvider(QObject *parent = nullptr);

    struct Mirror
    {
        std::shared_ptr<PrescriptionPatientInfo> patientInfo;
        std::shared_ptr<ClinicalData> clinicalData;
        QList<Medicine> medicines;
        QStringList adviceList;
        QStringList followUpItems;
        // Absent keeps the value held before: only clear() removes them.
        std::optional<QDate> followUpDate;
        std::optional<QString> referralText;
    };
    void mirrorFromScreen(Mirror values);
    void clear();

    std::shared_ptr<PrescriptionPatientInfo> patientInfo() const { return _patientInfo; }
    std::shared_ptr<ClinicalData> clinicalData() const { return _clinicalData; }
    // Copies: changing them never changes the mirror.
    QList<Medicine> medicines() const { return _medicines; }
    QStringList adviceList() const { return _adviceList; }
    QStringList followUpItems() const { return _followUpItems; }
    std::optional<QDate> followUpDate() const { return _followUpDate; }
    std::optional<QString> referralText() const { return _referralText; }

    bool hasPatient() const;
    bool isEmpty() const;

Q_SIGNALS:
    void changed();

private:
    std::shared_ptr<PrescriptionPatientInfo> _patientInfo;
    std::shared_ptr<ClinicalData> _clinicalData = std::make_shared<ClinicalData>();
    QList<Medicine> _medicines;
    QStringList _adviceList;
    QStringList _followUpItems;
    std::optional<QDate> _followUpDate;
    std::optional<QString> _referralText;
};

// Holders other screens may listen to; they carry no data of their own.
class DuplicateProvider : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
Q_SIGNALS:
    void changed();
};

class DdiProvider : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
Q_SIGNALS:
    void changed();
};

} // namespace orvanta
