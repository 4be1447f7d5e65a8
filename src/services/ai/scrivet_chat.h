#pragma once
// What the workspace needs of the clinical chat assistant: opening it on the open patient with a
// live view of the prescription and two insert callbacks. The assistant itself comes later;
// tests serve this with a fake.

#include "models/medicine/medicine.h"
#include "models/prescription/clinical_data.h"
#include "models/prescription/prescription_patient_info.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QStringList>

#include <functional>
#include <optional>

namespace orvanta {

// Called by the assistant's insert preview, only with non-empty lists.
struct ChatRxInsertCallbacks
{
    std::function<void(QStringList)> insertAdvice;
    std::function<void(QStringList)> insertInvestigations;
};

// The prescription as it stands when the assistant asks.
struct ScrivetLiveContext
{
    PrescriptionPatientInfo patient;
    ClinicalData clinical;
    QList<Medicine> medicines;
    QStringList advice;
    std::optional<QDateTime> followUpDate;
    std::optional<QString> referralText;
};

struct ScrivetChatRequest
{
    std::optional<QString> prescriptionUuid;
    // None without a patient name. May be called at any time while the assistant is open.
    std::function<std::optional<ScrivetLiveContext>()> liveContext;
    std::optional<QString> initialSessionId;
    std::optional<QString> internalPatientId;
    QString patientId;
    ChatRxInsertCallbacks callbacks;
};

class ScrivetChat
{
public:
    virtual ~ScrivetChat() = default;
    // Ends when the assistant closes. The callbacks may be called after that too.
    virtual QCoro::Task<void> show(ScrivetChatRequest request) = 0;
};

} // namespace orvanta
