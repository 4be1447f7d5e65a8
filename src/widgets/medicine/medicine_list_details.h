#pragma once
// The two details dialogs a card's badges open: a drug's interaction pairs, and its
// duplicate-therapy pairs with an "Acknowledge" per reason that records the doctor's reason
// (the details close once it is stored; Cancel records nothing). Plain lists until the alert
// banners of the interaction engine replace them.
//
// Object names: "interactionDetails", "duplicateDetails", "acknowledgeReason" (one per
// reason), "acknowledgeText".

#include "models/interaction/interaction_pair.h"
#include "models/safety/drug_safety_findings.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <optional>

class QWidget;

namespace orvanta {

class DuplicateGroupTriggerService;

class MedicineListDetails
{
public:
    static void showInteractions(QWidget *parent, const QString &drug, const QList<InteractionPair> &pairs);
    static void showDuplicates(QWidget *parent, const QString &drug, const QList<DuplicatePair> &pairs,
                               DuplicateGroupTriggerService &service, std::optional<QString> prescriptionUuid);
    // Asks for the reason; "Doctor acknowledged" when left empty; nothing when cancelled.
    static QCoro::Task<std::optional<QString>> askReason(QWidget *context);
};

} // namespace orvanta
