#pragma once
// The interaction results of the prescription being written, kept per drug pair by the
// interaction engine's state holder (one per application). The medicine list starts its
// checks and reads per-drug severities and fresh marks for the cards; it never waits for a
// check: results arrive through changed().
//
// Drug names are compared trimmed and lower-cased. Event loop only.

#include "models/interaction/ddi_severity.h"
#include "models/interaction/interaction_pair.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace orvanta {

class SavedPatient;

class InteractionTriggerService : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Every pair of the names whose result is not held yet. Nothing with fewer than two
    // distinct non-blank names.
    virtual void checkAll(QStringList names, std::shared_ptr<const SavedPatient> patient) = 0;
    // The last name is the newly added drug: it is checked against every earlier one whose
    // pair is not held yet.
    virtual void checkOnDrugAdd(QStringList names, std::shared_ptr<const SavedPatient> patient) = 0;
    // Forgets every held result and fresh mark.
    virtual void resetSession() = 0;

    // major (a contraindicated pair counts as major), moderate or minor; none without a pair.
    virtual std::optional<DdiSeverity> worstSeverityForDrug(const QString &drug) const = 0;
    virtual bool hasFreshUpdateForDrug(const QString &drug) const = 0;
    // Clears the drug's fresh mark (changed() when there was one).
    virtual void consumeFreshUpdateForDrug(const QString &drug) = 0;
    virtual QList<InteractionPair> pairsForDrug(const QString &drug) const = 0;

Q_SIGNALS:
    void changed();
};

} // namespace orvanta
