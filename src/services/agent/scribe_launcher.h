#pragma once
// What the workspace needs of the AI scribe dialog: opening it for the patient with the
// callbacks through which accepted note sections and medicines come back. The scribe itself
// comes later; tests serve this with a fake.

#include "models/medicine/medicine.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>

namespace orvanta {

struct ScribeCallbacks
{
    // A note section ("chiefComplaint", "history", ...) and its accepted lines.
    std::function<void(QString section, QString text)> insertSection;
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
