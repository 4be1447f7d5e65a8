#pragma once
// What the workspace needs of the AI scribe dialog: opening it for the patient with the
// callbacks through which accepted note sections and medicines come back. The scribe itself
// comes later; tests serve this with a fake.

#include "models/medicine/medicine.h"
#include "services/agent/scribe_entity_router.h"

#include <QCoro/QCoroTask>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <functional>

namespace orvanta {

// A medication the scribe heard, with the catalogue medicine it matched, if any.
struct ScribeMedicationInsert
{
    QString drugName;
    QString strength;
    QString dose;
    QString frequency;
    QString duration;
    QString instruction;
    QString route;
    // The matched catalogue medicine's id; empty when none matched.
    QString matchedMedicineId;

    // The drug name and strength, empty parts left out.
    QString displayName() const { return QStringList{drugName, strength}.filter(QRegularExpression("\\S")).join(' '); }
};

// Turns a heard medication into a medicine line (dosage form, schedule, advice, route).
class ScribeMedicineResolver
{
public:
    virtual ~ScribeMedicineResolver() = default;
    virtual Medicine build(const ScribeMedicationInsert &insert) const = 0;
};

struct ScribeCallbacks
{
    // A note section ("chiefComplaint", "history", ...) and its accepted lines.
    std::function<void(QString section, QString text)> insertSection;
    std::function<void(QList<ScribeField>)> insertStructured;
    std::function<void(QList<ScribeMedicationInsert>)> insertMedications;
    std::function<void(Medicine)> insertMedicine;
};

struct ScribeRequest
{
    QString patientName;
    QString age;
    QString gender;
    // The internal patient id when there is one, else the patient id.
    QString patientId;
    ScribeCallbacks callbacks;
};

class ScribeLauncher
{
public:
    virtual ~ScribeLauncher() = default;
    virtual QCoro::Task<void> open(ScribeRequest request) = 0;
};

} // namespace orvanta
