#include "hoardex/box/keystore.h"

#include "hoardex/binary/value_arena.h"
#include "hoardex/object/hoardex_object.h"

#include <unordered_set>

namespace hoardex {

static std::shared_ptr<HoardexObject> asObject(const HoardexValue &value)
{
    if (value.kind() != HoardexValue::Kind::Object)
        return nullptr;
    return std::dynamic_pointer_cast<HoardexObject>(value.toObject());
}

// The record a frame holds, if its value is built: an unbuilt one has never been handed
// out, so there is no object to attach or detach yet.
static std::shared_ptr<HoardexObject> asObject(const Frame &frame)
{
    return frame.isBuilt() ? asObject(frame.value()) : nullptr;
}

Keystore::~Keystore()
{
    // Frames may outlive the box (a caller holding one); their values then build unattached.
    if (_source)
        _source->setBuiltHook({});
}

std::shared_ptr<ValueSource> Keystore::valueSource(const TypeRegistryImpl &registry)
{
    if (!_source) {
        _source = std::make_shared<ValueSource>(registry);
        _source->setBuiltHook([this](const HoardexKey &key, const HoardexValue &value) {
            if (auto obj = asObject(value); obj && _box && !obj->isInBox())
                obj->init(key, _box);
        });
    }
    return _source;
}

FramePtr Keystore::get(const HoardexKey &key) const
{
    const FramePtr *f = _index.get(key);
    return f ? *f : nullptr;
}

std::vector<FramePtr> Keystore::frames() const
{
    std::vector<FramePtr> out;
    out.reserve(size_t(_index.length()));
    _index.forEach([&](const HoardexKey &, const FramePtr &f) { out.push_back(f); });
    return out;
}

void Keystore::detachIfObject(const FramePtr &displaced, const FramePtr &replacement)
{
    auto old = asObject(*displaced);
    if (!old)
        return;
    if (replacement && !replacement->deleted) {
        auto now = asObject(*replacement);
        if (now == old)
            return;
    }
    old->dispose();
}

FramePtr Keystore::insert(const FramePtr &frame, bool notify)
{
    FramePtr displaced;
    if (!frame->deleted) {
        if (frame->key.isInt() && frame->key.toInt() > _autoIncrementKey)
            _autoIncrementKey = frame->key.toInt();
        if (auto obj = asObject(*frame))
            obj->init(frame->key, _box);
        if (auto old = _index.insert(frame->key, frame))
            displaced = *old;
    } else if (auto old = _index.remove(frame->key)) {
        displaced = *old;
    }
    if (displaced) {
        ++_deletedEntryCount;
        detachIfObject(displaced, frame);
    }
    if (notify && (!frame->deleted || displaced))
        _notifier.notify(*frame);
    return displaced;
}

bool Keystore::beginTransaction(const std::vector<FramePtr> &frames)
{
    KeyTransaction t;
    for (const FramePtr &f : frames) {
        if (!f->deleted)
            t.added.push_back(f->key);
        if (FramePtr displaced = insert(f, true))
            t.setDeleted(f->key, displaced);
    }
    if (t.added.empty() && t.deleted.isEmpty())
        return false;
    _transactions.push_back(std::move(t));
    return true;
}

void Keystore::commitTransaction()
{
    Q_ASSERT_X(!_transactions.empty(), "Keystore::commitTransaction", "writes finish in call order");
    _transactions.pop_front();
}

void Keystore::cancelTransaction()
{
    Q_ASSERT_X(!_transactions.empty(), "Keystore::cancelTransaction", "writes finish in call order");
    KeyTransaction canceled = std::move(_transactions.front());
    _transactions.pop_front();

    for (const HoardexKey &key : canceled.deletedOrder) {
        const FramePtr displaced = canceled.deleted.value(key);
        bool handedOn = false;
        for (KeyTransaction &newer : _transactions) {
            if (newer.deleted.contains(key) || newer.addedContains(key)) {
                newer.setDeleted(key, displaced);  // the newer write now displaces it
                handedOn = true;
                break;
            }
        }
        if (!handedOn) {
            // Put the old frame back. Its object stays detached until stored again; the
            // attach check must not fail here, so the index is updated directly.
            if (auto replaced = _index.insert(key, displaced); replaced && *replaced)
                detachIfObject(*replaced, displaced);
            if (auto obj = asObject(*displaced); obj && !obj->isInBox())
                obj->init(key, _box);
            _notifier.notify(*displaced);
        }
    }

    for (const HoardexKey &key : canceled.added) {
        const bool overrides = canceled.deleted.contains(key);
        bool touched = false;
        for (KeyTransaction &newer : _transactions) {
            if (newer.deleted.contains(key)) {
                if (!overrides)
                    newer.removeDeleted(key);
                touched = true;
                break;
            }
            if (newer.addedContains(key)) {
                touched = true;
                break;
            }
        }
        if (!touched && !overrides) {
            if (auto removed = _index.remove(key)) {
                if (auto obj = asObject(**removed))
                    obj->dispose();
            }
            _notifier.notifyDeleted(key);
        }
    }
}

qint64 Keystore::clear()
{
    const std::vector<FramePtr> all = frames();
    _index.clear();
    for (const FramePtr &f : all) {
        if (auto obj = asObject(*f))
            obj->dispose();
        _notifier.notifyDeleted(f->key);
    }
    _deletedEntryCount = 0;
    _autoIncrementKey = -1;
    return qint64(all.size());
}

std::vector<FramePtr> Keystore::framesToKeepOnDisk() const
{
    std::vector<FramePtr> out = frames();
    std::unordered_set<const Frame *> seen;
    for (const auto &f : out)
        seen.insert(f.get());
    for (const KeyTransaction &t : _transactions)
        for (const FramePtr &f : t.deleted)
            if (seen.insert(f.get()).second)
                out.push_back(f);
    return out;
}

} // namespace hoardex
