#include "hoardex/registry/type_registry.h"

#include "hoardex/binary/frame_format.h"
#include "hoardex/hoardex_error.h"

#include <QDebug>

namespace hoardex {

static void checkRange(int typeId)
{
    if (typeId < 0 || typeId > format::kMaxUserTypeId)
        throw HoardexError(QStringLiteral("TypeId %1 not allowed.").arg(typeId));
}

void TypeRegistryImpl::registerAdapter(std::shared_ptr<TypeAdapterBase> adapter, bool internal)
{
    if (adapter->isUniversal())
        qWarning().noquote()
            << "Registering type adapters for dynamic type is must be avoided, otherwise all the write requests "
               "to Hoardex will be handled by given adapter. Please explicitly provide adapter type on "
               "registerAdapter method to avoid this kind of issues. For example if you want to register "
               "MyTypeAdapter for MyType class you can call like this: registerAdapter<MyType>(MyTypeAdapter())";
    int id = adapter->typeId();
    if (!internal) {
        checkRange(id);
        if (_byId[size_t(id + format::kUserTypeIdOffset)].adapter)
            throw HoardexError(QStringLiteral("There is already a TypeAdapter for typeId %1.").arg(id));
        id += format::kUserTypeIdOffset;
    } else {
        Q_ASSERT_X(id >= 0 && id < 256, "registerAdapter", "internal ids must fit the tag byte");
    }
    if (!_byId[size_t(id)].adapter)
        _order.push_back(id);
    _byId[size_t(id)] = ResolvedAdapter{std::move(adapter), id};
    _cache.clear();
}

bool TypeRegistryImpl::isAdapterRegistered(int typeId) const
{
    checkRange(typeId);
    return bool(_byId[size_t(typeId + format::kUserTypeIdOffset)].adapter);
}

const ResolvedAdapter *TypeRegistryImpl::findAdapterForTypeId(int internalId) const
{
    if (internalId < 0 || internalId > 255 || !_byId[size_t(internalId)].adapter)
        return nullptr;
    return &_byId[size_t(internalId)];
}

const ResolvedAdapter *TypeRegistryImpl::findAdapterForValue(const HoardexValue &value) const
{
    const std::type_index type = value.typeIndex();
    if (auto it = _cache.find(type); it != _cache.end())
        return it->second;
    const ResolvedAdapter *derivedMatch = nullptr;
    for (int id : _order) {
        const ResolvedAdapter &e = _byId[size_t(id)];
        if (e.adapter->valueType() == type) {
            _cache.emplace(type, &e);
            return &e;
        }
        if (!derivedMatch && e.adapter->accepts(value))
            derivedMatch = &e;
    }
    if (derivedMatch)
        _cache.emplace(type, derivedMatch);
    return derivedMatch;
}

} // namespace hoardex
