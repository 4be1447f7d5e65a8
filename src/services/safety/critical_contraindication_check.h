#pragma once
// What the save asks of the prescription safety rules before it stores a prescription: the
// findings of the most severe grade of the pregnancy and lactation, elderly (Beers) and renal
// rule sets, one printable line per finding ("• drug: text"). The rule sets themselves live
// behind this interface; the save only needs the three lists.
//
// compute() throws when the rules cannot run (no knowledge base, a failure inside a rule):
// the caller then goes on saving and tells the doctor that the check did not run.

#include "models/medicine/medicine.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

namespace orvanta {

struct CriticalFindings
{
    QStringList pregnancyLactation;
    QStringList elderly;
    QStringList renal;

    bool isEmpty() const { return pregnancyLactation.isEmpty() && elderly.isEmpty() && renal.isEmpty(); }
};

// The patient as the rules see him. `sex` is "male", "female" or "unknown": an unknown sex
// keeps the pregnancy and lactation rules in force.
struct SafetyPatient
{
    QString patientId;
    QString sex;
    QString age;
};

class CriticalContraindicationCheck
{
public:
    virtual ~CriticalContraindicationCheck() = default;
    // `drugs` holds no instruction lines.
    virtual QCoro::Task<CriticalFindings> compute(QList<Medicine> drugs, SafetyPatient patient) = 0;
};

} // namespace orvanta
