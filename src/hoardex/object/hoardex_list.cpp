#include "hoardex/object/hoardex_list.h"

#include "hoardex/box/box_base.h"
#include "hoardex/hoardex.h"
#include "hoardex/hoardex_error.h"
#include "hoardex/object/hoardex_object.h"

namespace hoardex {

std::shared_ptr<HoardexListImpl> HoardexListImpl::fromStored(const TypeRegistryImpl &registry, const QString &boxName,
                                                             std::vector<HoardexKey> keys)
{
    // The registry a box reads with is its engine; a bare registry falls back to the process engine.
    auto *engine = dynamic_cast<HoardexImpl *>(const_cast<TypeRegistryImpl *>(&registry));
    std::shared_ptr<HoardexListImpl> list(new HoardexListImpl(engine ? *engine : Hoardex(), boxName));
    list->_keys = std::move(keys);
    return list;
}

std::shared_ptr<HoardexListImpl> HoardexListImpl::create(HoardexImpl &engine, const QString &boxName)
{
    std::shared_ptr<HoardexListImpl> list(new HoardexListImpl(engine, boxName));
    list->_delegate.emplace();
    return list;
}

std::shared_ptr<BoxBaseImpl> HoardexListImpl::box()
{
    if (_boxFound) {
        auto box = _resolvedBox.lock();
        if (!box || !box->isOpen())
            throw HoardexError(QStringLiteral("Box has already been closed."));
        return box;
    }
    auto box = _engine.getBoxWithoutCheckInternal(_boxName);
    if (!box)
        throw HoardexError(QStringLiteral("To use this list, you have to open the box \"%1\" first.").arg(_boxName));
    _resolvedBox = box;
    _boxFound = true;
    return box;
}

const std::vector<std::shared_ptr<HoardexObject>> &HoardexListImpl::delegate()
{
    if (_invalidated && _delegate) {
        std::vector<std::shared_ptr<HoardexObject>> kept;
        for (auto &obj : *_delegate)
            if (obj->isInHoardexList(this))
                kept.push_back(obj);
        _delegate = std::move(kept);
        _invalidated = false;
        return *_delegate;
    }
    if (_delegate)
        return *_delegate;
    auto b = box();
    std::vector<std::shared_ptr<HoardexObject>> resolved;
    auto self = shared_from_this();
    for (const HoardexKey &key : _keys.value_or(std::vector<HoardexKey>())) {
        if (!b->containsKey(key))
            continue;
        auto obj = b->getValue(key).as<HoardexObject>();
        if (!obj)
            continue;
        obj->linkHoardexList(self);
        resolved.push_back(std::move(obj));
    }
    _delegate = std::move(resolved);
    return *_delegate;
}

std::vector<HoardexKey> HoardexListImpl::resolvedKeys()
{
    std::vector<HoardexKey> out;
    for (const auto &obj : delegate())
        out.push_back(*obj->key());
    return out;
}

std::vector<HoardexKey> HoardexListImpl::keys()
{
    if (!_delegate)
        return _keys.value_or(std::vector<HoardexKey>());
    return resolvedKeys();
}

void HoardexListImpl::invalidate()
{
    if (_delegate)
        _invalidated = true;
}

void HoardexListImpl::checkElementIsValid(const std::shared_ptr<HoardexObject> &object)
{
    if (!object || object->box() != box())
        throw HoardexError(QStringLiteral("HoardexObjects needs to be in the box \"%1\".").arg(_boxName));
}

std::shared_ptr<HoardexObject> HoardexListImpl::at(qsizetype index)
{
    const auto &d = delegate();
    if (index < 0 || index >= qsizetype(d.size()))
        throw HoardexRangeError(QStringLiteral("RangeError (index): Index out of range: %1").arg(index));
    return d[size_t(index)];
}

void HoardexListImpl::add(const std::shared_ptr<HoardexObject> &object)
{
    delegate();
    checkElementIsValid(object);
    object->linkHoardexList(shared_from_this());
    _delegate->push_back(object);
}

void HoardexListImpl::addAll(const std::vector<std::shared_ptr<HoardexObject>> &objects)
{
    delegate();
    // All or nothing: every object is checked before any is linked.
    for (const auto &obj : objects)
        checkElementIsValid(obj);
    auto self = shared_from_this();
    for (const auto &obj : objects)
        obj->linkHoardexList(self);
    _delegate->insert(_delegate->end(), objects.begin(), objects.end());
}

void HoardexListImpl::set(qsizetype index, const std::shared_ptr<HoardexObject> &object)
{
    auto old = at(index);
    checkElementIsValid(object);
    object->linkHoardexList(shared_from_this());
    (*_delegate)[size_t(index)] = object;
    old->unlinkHoardexList(this);
}

void HoardexListImpl::setLength(qsizetype newLength)
{
    auto &d = const_cast<std::vector<std::shared_ptr<HoardexObject>> &>(delegate());
    if (newLength < 0 || newLength > qsizetype(d.size()))
        throw HoardexRangeError(QStringLiteral("Growing a record list is not supported."));
    for (qsizetype i = newLength; i < qsizetype(d.size()); ++i)
        d[size_t(i)]->unlinkHoardexList(this);
    d.resize(size_t(newLength));
}

} // namespace hoardex
