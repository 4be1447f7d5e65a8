#pragma once
// The registry of type adapters: user type ids 0..223 stored as tags 32..255; the built-in
// adapters keep their own ids (16, 17, 18).

#include "hoardex/registry/type_adapter.h"

#include <QHash>
#include <array>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace hoardex {

struct ResolvedAdapter
{
    std::shared_ptr<TypeAdapterBase> adapter;
    int typeId = 0;  // the internal id: the stored tag
};

class TypeRegistryImpl
{
public:
    TypeRegistryImpl() = default;
    virtual ~TypeRegistryImpl() = default;
    TypeRegistryImpl(const TypeRegistryImpl &) = delete;
    TypeRegistryImpl &operator=(const TypeRegistryImpl &) = delete;

    // Fails with HoardexError "TypeId <id> not allowed." outside 0..223 and
    // "There is already a TypeAdapter for typeId <id>." for a taken id (unless internal).
    void registerAdapter(std::shared_ptr<TypeAdapterBase> adapter, bool internal = false);
    // Same range check as registerAdapter (an error, not false).
    bool isAdapterRegistered(int typeId) const;

    const ResolvedAdapter *findAdapterForTypeId(int internalId) const;
    const ResolvedAdapter *findAdapterForValue(const HoardexValue &value) const;

private:
    std::vector<int> _order;                       // internal ids in registration order
    std::array<ResolvedAdapter, 256> _byId{};      // by internal id
    mutable std::unordered_map<std::type_index, const ResolvedAdapter *> _cache;
};

} // namespace hoardex
