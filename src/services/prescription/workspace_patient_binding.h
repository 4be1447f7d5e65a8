#pragma once
// Callbacks that a document, tool or planner opened over the workspace calls back later are
// bound to the workspace and to the patient it held when they were handed out: once the
// binding is gone (the workspace closed) or the workspace holds another patient, a late call
// is dropped and logged, never written into another prescription.
//
// Event loop only.

#include "services/prescription/prescription_workspace_state.h"

#include <QDebug>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <type_traits>

namespace orvanta {

class WorkspacePatientBinding
{
public:
    // `logName` starts the log line of a dropped call ("MealPlannerHandoff").
    WorkspacePatientBinding(PrescriptionWorkspaceState &state, QString logName);
    WorkspacePatientBinding(const WorkspacePatientBinding &) = delete;
    WorkspacePatientBinding &operator=(const WorkspacePatientBinding &) = delete;

    // Who the workspace holds: ids and name.
    static QString patientKey(const PrescriptionWorkspaceState &state);

    template<typename... Args>
    std::function<void(Args...)> bind(std::type_identity_t<std::function<void(Args...)>> call) const
    {
        std::weak_ptr<const Life> weak = _life;
        const QString key = patientKey(*_life->state);
        return [weak, key, call, name = _life->logName](Args... args) {
            const auto life = weak.lock();
            if (!life || !life->state) {
                qInfo().noquote() << "WorkspacePatientBinding.call:" << name << "dropped, the workspace is closed";
                return;
            }
            if (patientKey(*life->state) != key) {
                qInfo().noquote() << "WorkspacePatientBinding.call:" << name
                                  << "dropped, the workspace holds another patient";
                return;
            }
            call(args...);
        };
    }

private:
    struct Life
    {
        QPointer<PrescriptionWorkspaceState> state;
        QString logName;
    };
    std::shared_ptr<const Life> _life;
};

} // namespace orvanta
