#pragma once
// Registers the adapters of the clinical records that start-up registers: groups, symptom
// associations, summaries, duplicate findings, vaccine records, examination layouts, referral
// doctors, research records and the knowledge hub index. Each only when its type id is still
// free, so the services that open these boxes may call it too. The context snapshot is
// left to the clinical context service, which registers it when it opens its box.

#include <QList>

namespace hoardex {
class TypeRegistryImpl;
}

namespace orvanta {

// Returns the ids this call registered, in registration order.
QList<int> registerClinicalAdapters(hoardex::TypeRegistryImpl &registry);

} // namespace orvanta
