#pragma once
// Registers, at start-up, the adapters of every record type that boxes opened early may hold,
// in one fixed order. Each is skipped when its type id is registered already, so services
// that register their own adapters when they open a box never clash with this.

#include <QList>

namespace hoardex {
class TypeRegistryImpl;
}

namespace orvanta {

// The type ids registered by this call, in registration order.
QList<int> registerStartupRecordAdapters(hoardex::TypeRegistryImpl &registry);

} // namespace orvanta
