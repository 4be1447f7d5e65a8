#pragma once
// Base of stored record types that know where they live: once stored (or read) under a
// key of a box, save() and deleteFromBox() write back there. Only the keystore attaches
// and detaches an object; one object is never in two places.

#include "hoardex/binary/hoardex_value.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>
#include <vector>

namespace hoardex {

class BoxBaseImpl;
class HoardexListImpl;

class HoardexObject : public HoardexStorable, public std::enable_shared_from_this<HoardexObject>
{
public:
    HoardexObject() = default;
    // Copies are new objects in no box.
    HoardexObject(const HoardexObject &) : HoardexStorable(), std::enable_shared_from_this<HoardexObject>() {}
    HoardexObject &operator=(const HoardexObject &) { return *this; }

    // The box the object is stored in, or null (also once that box object is gone).
    std::shared_ptr<BoxBaseImpl> box() const { return _box.lock(); }
    bool isInBox() const { return _boxRaw != nullptr; }
    std::optional<HoardexKey> key() const { return _key; }

    // Puts this object under its key again. Throws HoardexError "This object is currently
    // not in a box." at once (not through the task) when it is in no box.
    QCoro::Task<void> save();
    // Deletes the object's key from its box; same check as save().
    QCoro::Task<void> deleteFromBox();

    // Engine-internal: attach, detach and record-list links.
    void init(const HoardexKey &key, BoxBaseImpl *box);
    void dispose();
    void linkHoardexList(const std::shared_ptr<HoardexListImpl> &list);
    void unlinkHoardexList(const HoardexListImpl *list);
    bool isInHoardexList(const HoardexListImpl *list) const;
    // Whether init(key, box) would succeed; throws its error otherwise.
    void checkAttachable(const HoardexKey &key, const BoxBaseImpl *box) const;

private:
    void requireInitialized() const;

    std::weak_ptr<BoxBaseImpl> _box;
    const BoxBaseImpl *_boxRaw = nullptr;  // identity of the box, valid while attached
    std::optional<HoardexKey> _key;
    std::vector<std::pair<std::weak_ptr<HoardexListImpl>, int>> _listLinks;
};

} // namespace hoardex
