#pragma once
// What the workspace needs of the AI tools dialog: opening it with the patient's data and a
// result callback that receives {"report": text, ...}; the callback answers whether the dialog
// should close. The dialog itself comes later; tests serve this with a fake.

#include <QCoro/QCoroTask>
#include <QVariantMap>

#include <functional>

namespace orvanta {

class AiToolsLauncher
{
public:
    virtual ~AiToolsLauncher() = default;
    virtual QCoro::Task<void> open(QVariantMap patientData, std::function<bool(QVariantMap result)> onResult) = 0;
};

} // namespace orvanta
