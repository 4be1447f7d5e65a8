#pragma once
// The duplicate-therapy results of the prescription being written, kept per drug pair by the
// duplicate engine's state holder (one per application), with the doctor's acknowledgements.
// Like InteractionTriggerService, checks are started and never awaited; results arrive
// through changed(). Drugs are keyed by their normalised generic. Event loop only.

#include "models/safety/drug_safety_findings.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace orvanta {

class DuplicateGroupTriggerService : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Clears the held state and checks every pair; nothing for fewer than two drugs.
    virtual void checkAll(QList<DuplicateCheckDrug> drugs) = 0;
    // The last drug is the newly added one, checked against every earlier one not held yet.
    virtual void checkOnDrugAdd(QList<DuplicateCheckDrug> drugs) = 0;
    virtual void resetSession() = 0;

    virtual std::optional<DuplicateSeverity> worstSeverityForDrug(const QString &drug) const = 0;
    virtual bool hasFreshUpdateForDrug(const QString &drug) const = 0;
    virtual void consumeFreshUpdateForDrug(const QString &drug) = 0;
    // Without the pairs the doctor acknowledged.
    virtual QList<DuplicatePair> pairsForDrug(const QString &drug) const = 0;
    // Stores the doctor's acknowledgement of a pair; false when it could not be stored.
    virtual QCoro::Task<bool> recordOverride(QString firstGeneric, QString secondGeneric, DuplicateMatchKind kind,
                                             std::optional<QString> prescriptionUuid, QString reason,
                                             DuplicateSeverity severity)
        = 0;

Q_SIGNALS:
    void changed();
};

} // namespace orvanta
