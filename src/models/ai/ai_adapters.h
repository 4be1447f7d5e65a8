#pragma once
// Registers the adapters of the AI records that start-up registers (type ids 75 to 78, 80, 81,
// 82 and 86), each only when its id is still free. The prompt cache entry (66) is left to the
// AI cache service, which registers it itself before opening its box.

#include <QList>

namespace hoardex {
class TypeRegistryImpl;
}

namespace orvanta {

// Returns the ids this call registered, in registration order.
QList<int> registerAiAdapters(hoardex::TypeRegistryImpl &registry);

} // namespace orvanta
