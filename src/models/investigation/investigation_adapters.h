#pragma once
// Registers the adapters of the investigation records (type ids 90 to 101), each only when
// its id is still free, so start-up and any service that opens an investigation box may call it.

namespace hoardex {
class TypeRegistryImpl;
}

namespace orvanta {

void registerInvestigationAdapters(hoardex::TypeRegistryImpl &registry);

} // namespace orvanta
