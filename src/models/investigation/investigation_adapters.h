#pragma once
// Registers the adapters of the investigation records (results, payloads, reference ranges,
// markers, revisions and attachments), each only when its id is still free, so start-up and
// any service that opens an investigation box may call it.

#include <QList>

namespace hoardex {
class TypeRegistryImpl;
}

namespace orvanta {

// Returns the ids this call registered, in registration order.
QList<int> registerInvestigationAdapters(hoardex::TypeRegistryImpl &registry);

} // namespace orvanta
