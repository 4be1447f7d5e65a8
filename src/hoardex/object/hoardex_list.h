#pragma once
// A record list: a stored value that refers to several objects of one box by their keys
// (tag 12). It resolves its objects lazily, on first use, from the open box.

#include "hoardex/binary/hoardex_value.h"

#include <memory>
#include <optional>
#include <vector>

namespace hoardex {

class BoxBaseImpl;
class HoardexImpl;
class HoardexObject;
class TypeRegistryImpl;

class HoardexList
{
public:
    virtual ~HoardexList() = default;
    virtual QString boxName() const = 0;
    // The keys of the resolved objects, in list order (resolves the list).
    virtual std::vector<HoardexKey> resolvedKeys() = 0;
};

class HoardexListImpl final : public HoardexList, public std::enable_shared_from_this<HoardexListImpl>
{
public:
    // A list as read from stored bytes: keys only, resolved on first use.
    static std::shared_ptr<HoardexListImpl> fromStored(const TypeRegistryImpl &registry, const QString &boxName,
                                                       std::vector<HoardexKey> keys);
    // An empty, already resolved list of objects of the named box.
    static std::shared_ptr<HoardexListImpl> create(HoardexImpl &engine, const QString &boxName);

    QString boxName() const override { return _boxName; }
    std::vector<HoardexKey> resolvedKeys() override;

    // Before the first resolution the stored keys; afterwards the objects' keys.
    std::vector<HoardexKey> keys();
    // The box of boxName; HoardexError when it is not open, or closed since.
    std::shared_ptr<BoxBaseImpl> box();
    // The resolved objects, in list order.
    const std::vector<std::shared_ptr<HoardexObject>> &delegate();

    qsizetype length() { return qsizetype(delegate().size()); }
    std::shared_ptr<HoardexObject> at(qsizetype index);
    void add(const std::shared_ptr<HoardexObject> &object);
    void addAll(const std::vector<std::shared_ptr<HoardexObject>> &objects);
    void set(qsizetype index, const std::shared_ptr<HoardexObject> &object);
    void setLength(qsizetype newLength);

    // Called when one of the resolved objects was detached from its box.
    void invalidate();

private:
    HoardexListImpl(HoardexImpl &engine, QString boxName) : _engine(engine), _boxName(std::move(boxName)) {}
    void checkElementIsValid(const std::shared_ptr<HoardexObject> &object);

    HoardexImpl &_engine;
    QString _boxName;
    std::optional<std::vector<HoardexKey>> _keys;
    std::optional<std::vector<std::shared_ptr<HoardexObject>>> _delegate;
    std::weak_ptr<BoxBaseImpl> _resolvedBox;
    bool _boxFound = false;
    bool _invalidated = false;
};

} // namespace hoardex
