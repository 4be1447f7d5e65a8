#pragma once
// The medicine alert chips' data: the safety sections the medicine list reports, damped so a
// burst of changes reaches the chips once (400 ms after the last), followed by the agent's "AI
// Suggestions" section, always last. A fresh preparation can be started from here, one at a
// time. Non-UI; the chip bar draws it. Event loop only; the agent may be absent.

#include "models/safety/prescription_alert_section.h"
#include "services/agent/vantrel_agent.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>

namespace orvanta {

class MedicineAlertCoordinator : public QObject
{
    Q_OBJECT
public:
    static inline const QString kAiSectionId = QStringLiteral("ai_suggestions");

    struct Deps
    {
        QString patientId;
        // Null: the AI chip shows without a preparation.
        VantrelAgent *agent = nullptr;
        std::function<QStringList()> diagnoses;
        std::function<QStringList()> complaints;
        std::chrono::milliseconds debounce = std::chrono::milliseconds(400);
    };

    MedicineAlertCoordinator(Deps deps, QList<PrescriptionAlertSection> initial, QObject *parent = nullptr);

    // The medicine list's latest sections. The same ids and counts as last time change nothing; anything else is shown
    // once no change has come for the debounce interval.
    void setSections(QList<PrescriptionAlertSection> sections);
    // What the chips show: the damped sections, then the AI section.
    QList<PrescriptionAlertSection> sections() const;
    bool preparing() const { return _preparing; }
    QString agentStatus() const { return _status; }
    const QString &patientId() const { return _deps.patientId; }

    // A fresh preparation of this patient with the current complaints and diagnoses; nothing
    // while one started here still runs.
    QCoro::Task<void> prepare();

    static PrescriptionAlertSection aiSection(const std::optional<AgentPreparation> &preparation);

Q_SIGNALS:
    void changed();

private:
    Deps _deps;
    QList<PrescriptionAlertSection> _shown;
    QList<PrescriptionAlertSection> _latest;
    QString _status = QStringLiteral("idle");
    bool _preparing = false;
    QTimer _debounce;
};

} // namespace orvanta
