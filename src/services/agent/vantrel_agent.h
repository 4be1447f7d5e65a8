#pragma once
// What the workspace needs of the pre-appointment agent: the best preparation it holds for a
// patient, a fresh preparation on demand, and its events (a patient's preparation changed, the
// agent's status). The agent itself comes later; tests serve this with a fake.

#include <QCoro/QCoroTask>
#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvanta {

// The sizes of a preparation's lists; the chip shows their total.
struct AgentPreparation
{
    int redFlags = 0;
    int differentials = 0;
    int scoringTools = 0;
    int guidelines = 0;
    int nextQuestions = 0;
    int investigations = 0;
    int interactionRisks = 0;

    int total() const
    {
        return redFlags + differentials + scoringTools + guidelines + nextQuestions + investigations + interactionRisks;
    }
};

class VantrelAgent : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~VantrelAgent() override = default;

    virtual std::optional<AgentPreparation> bestCacheForPatient(const QString &patientId) const = 0;
    virtual QCoro::Task<QDate> resolvePrepDateForPatient(QString patientId) = 0;
    // Reports its failures inside the preparation; never throws.
    virtual QCoro::Task<void> prepareForPatient(QString patientId, QDate date, QStringList complaints,
                                                QStringList diagnoses)
        = 0;

Q_SIGNALS:
    // A preparation of this patient changed.
    void patientAlert(const QString &patientId);
    // "computing", "idle", ...
    void statusChanged(const QString &status);
};

} // namespace orvanta
