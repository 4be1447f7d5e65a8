#include "hoardex/box/box_base.h"

#include "hoardex/backend/vm/storage_backend_vm.h"
#include "hoardex/binary/binary_writer.h"
#include "hoardex/box/compaction_strategy.h"
#include "hoardex/hoardex.h"
#include "hoardex/object/hoardex_object.h"

#include <unordered_map>

namespace hoardex {

BoxBaseImpl::BoxBaseImpl(HoardexImpl &engine, QString name, std::shared_ptr<StorageBackendVm> backend,
                         std::type_index valueType, QString valueTypeName)
    : _engine(engine),
      _name(std::move(name)),
      _backend(std::move(backend)),
      _keystore(this),
      _valueType(valueType),
      _valueTypeName(std::move(valueTypeName))
{
}

BoxBaseImpl::~BoxBaseImpl() = default;

void BoxBaseImpl::checkOpen() const
{
    if (!_open)
        throw HoardexError(QStringLiteral("Box has already been closed."));
}

qint64 BoxBaseImpl::length() const
{
    checkOpen();
    return _keystore.length();
}

bool BoxBaseImpl::containsKey(const HoardexKey &key) const
{
    checkOpen();
    return _keystore.containsKey(key);
}

HoardexValue BoxBaseImpl::getValue(const HoardexKey &key) const
{
    checkOpen();
    const Frame *f = _keystore.find(key);
    return f ? f->value() : HoardexValue();
}

HoardexKey BoxBaseImpl::keyAt(qint64 index) const
{
    checkOpen();
    return _keystore.getAt(index)->key;
}

std::vector<HoardexKey> BoxBaseImpl::keyList() const
{
    checkOpen();
    std::vector<HoardexKey> out;
    out.reserve(size_t(_keystore.length()));
    auto it = _keystore.iterator();
    while (it.moveNext())
        out.push_back(it.key());
    return out;
}

Keystore::Index::Iterator BoxBaseImpl::iterator() const
{
    checkOpen();
    return _keystore.iterator();
}

std::vector<std::pair<HoardexKey, HoardexValue>> BoxBaseImpl::toValueMap() const
{
    std::vector<std::pair<HoardexKey, HoardexValue>> out;
    out.reserve(size_t(_keystore.length()));
    auto it = _keystore.iterator();
    while (it.moveNext())
        out.emplace_back(it.key(), it.value()->value());
    return out;
}

void BoxBaseImpl::checkAttachments(const std::vector<FramePtr> &frames) const
{
    std::unordered_map<const HoardexObject *, HoardexKey> inBatch;
    for (const FramePtr &f : frames) {
        if (f->deleted || f->value().kind() != HoardexValue::Kind::Object)
            continue;
        auto obj = std::dynamic_pointer_cast<HoardexObject>(f->value().toObject());
        if (!obj)
            continue;
        obj->checkAttachable(f->key, this);
        auto [it, inserted] = inBatch.emplace(obj.get(), f->key);
        if (!inserted && it->second != f->key)
            throw HoardexError(QStringLiteral("The same instance of an HoardexObject cannot be stored with two "
                                              "different keys (\"%1\" and \"%2\").")
                                   .arg(describe(it->second), describe(f->key)));
    }
}

QCoro::Task<void> BoxBaseImpl::writeFrames(std::vector<FramePtr> frames)
{
    checkOpen();
    if (frames.empty())
        co_return;
    auto self = shared_from_this();
    // Everything that can refuse the batch runs before memory changes.
    EncodedBatch batch = _backend->encode(frames);
    checkAttachments(frames);
    if (!_keystore.beginTransaction(frames))
        co_return;

    std::exception_ptr failure;
    try {
        co_await _backend->writeFrames(std::move(batch));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        _keystore.cancelTransaction();
        std::rethrow_exception(failure);
    }
    _keystore.commitTransaction();
    co_await performCompactionIfNeeded();
}

QCoro::Task<void> BoxBaseImpl::put(HoardexKey key, HoardexValue value)
{
    checkOpen();
    std::vector<FramePtr> frames;
    frames.push_back(Frame::make(std::move(key), std::move(value)));
    co_await writeFrames(std::move(frames));
}

QCoro::Task<void> BoxBaseImpl::putAllValues(std::vector<std::pair<HoardexKey, HoardexValue>> entries)
{
    checkOpen();
    std::vector<FramePtr> frames;
    frames.reserve(entries.size());
    for (auto &[k, v] : entries)
        frames.push_back(Frame::make(std::move(k), std::move(v)));
    co_await writeFrames(std::move(frames));
}

QCoro::Task<qint64> BoxBaseImpl::add(HoardexValue value)
{
    checkOpen();
    const qint64 key = _keystore.autoIncrement();
    std::vector<FramePtr> frames;
    frames.push_back(Frame::make(HoardexKey(key), std::move(value)));
    co_await writeFrames(std::move(frames));
    co_return key;
}

QCoro::Task<void> BoxBaseImpl::remove(HoardexKey key)
{
    checkOpen();
    std::vector<HoardexKey> keys;
    keys.push_back(std::move(key));
    co_await deleteAll(std::move(keys));
}

QCoro::Task<void> BoxBaseImpl::deleteAll(std::vector<HoardexKey> keys)
{
    checkOpen();
    std::vector<FramePtr> frames;
    for (auto &k : keys)
        if (_keystore.containsKey(k))
            frames.push_back(Frame::deletion(std::move(k)));
    co_await writeFrames(std::move(frames));
}

QCoro::Task<qint64> BoxBaseImpl::clear()
{
    checkOpen();
    auto self = shared_from_this();
    co_await _backend->clear();
    co_return _keystore.clear();
}

QCoro::Task<void> BoxBaseImpl::compact()
{
    checkOpen();
    if (!_backend->supportsCompaction() || _keystore.deletedEntries() == 0)
        co_return;
    auto self = shared_from_this();
    co_await _backend->compact([this] { return _keystore.framesToKeepOnDisk(); });
    _keystore.resetDeletedEntries();
}

QCoro::Task<void> BoxBaseImpl::performCompactionIfNeeded()
{
    if (defaultCompactionStrategy(_keystore.length(), _keystore.deletedEntries()))
        co_await compact();
}

QCoro::Task<void> BoxBaseImpl::close()
{
    if (!_open)
        co_return;
    auto self = shared_from_this();
    _open = false;
    _keystore.close();
    _engine.unregisterBox(_name, this);
    co_await _backend->close();
}

QCoro::Task<void> BoxBaseImpl::deleteFromDisk()
{
    auto self = shared_from_this();
    if (_open) {
        _open = false;
        _keystore.close();
        _engine.unregisterBox(_name, this);
    }
    co_await _backend->deleteFromDisk();
}

QCoro::Task<void> BoxBaseImpl::initialize()
{
    auto self = shared_from_this();
    co_await _backend->initialize(&_engine, &_keystore);
}

} // namespace hoardex
