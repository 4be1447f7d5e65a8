#pragma once
// Registers the adapters of the AI records that start-up registers, each only when its id is
// still free. The prompt cache entry is left to the AI cache service, which registers it
// itself before opening its box.

#include <QList>

namespace hoardex {
class TypeRegistryImpl;
}

namespace orvanta {

// Returns the ids this call registered, in registration order.
QList<int> registerAiAdapters(hoardex::TypeRegistryImpl &registry);

} // namespace orvanta
