#pragma once
// A named box: a persistent map from keys to values, answered from memory. Each write is
// applied in memory at once as a transaction, appended to the box file, and committed when
// the file write succeeded or undone when it failed.
//
// A batch is all or nothing in memory: every key is checked, every value encoded and every
// record attachment checked before anything is applied, so memory and disk never disagree.
// On disk an acknowledged batch is whole; one cut short by a crash before it was
// acknowledged can come back partly applied (see hoardex.h).

#include "hoardex/binary/frame.h"
#include "hoardex/box/keystore.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <typeindex>

namespace hoardex {

class HoardexImpl;
class StorageBackendVm;

class BoxBaseImpl : public std::enable_shared_from_this<BoxBaseImpl>
{
public:
    BoxBaseImpl(HoardexImpl &engine, QString name, std::shared_ptr<StorageBackendVm> backend, std::type_index valueType,
                QString valueTypeName);
    virtual ~BoxBaseImpl();
    BoxBaseImpl(const BoxBaseImpl &) = delete;
    BoxBaseImpl &operator=(const BoxBaseImpl &) = delete;

    QString name() const { return _name; }
    bool isOpen() const { return _open; }
    std::type_index valueType() const { return _valueType; }
    QString valueTypeName() const { return _valueTypeName; }
    HoardexImpl &engine() const { return _engine; }

    // Reads; each fails with HoardexError "Box has already been closed." on a closed box.
    qint64 length() const;
    bool isEmpty() const { return length() == 0; }
    bool isNotEmpty() const { return length() != 0; }
    bool containsKey(const HoardexKey &key) const;
    // The stored value, or null when absent.
    HoardexValue getValue(const HoardexKey &key) const;
    // The key at a 0-based position in key order; HoardexRangeError outside.
    HoardexKey keyAt(qint64 index) const;
    // Keys in key order, taken now.
    std::vector<HoardexKey> keyList() const;
    // A live walk over the entries: sees the entries present at each step.
    Keystore::Index::Iterator iterator() const;
    // Every entry in key order; works on a closed box too.
    std::vector<std::pair<HoardexKey, HoardexValue>> toValueMap() const;

    // Writes; failures arrive through the task.
    QCoro::Task<void> put(HoardexKey key, HoardexValue value);
    QCoro::Task<void> putAllValues(std::vector<std::pair<HoardexKey, HoardexValue>> entries);
    QCoro::Task<qint64> add(HoardexValue value);
    QCoro::Task<void> remove(HoardexKey key);
    QCoro::Task<void> deleteAll(std::vector<HoardexKey> keys);
    QCoro::Task<qint64> clear();
    QCoro::Task<void> compact();
    QCoro::Task<void> close();
    QCoro::Task<void> deleteFromDisk();

    // Opening only: locks the file and loads its frames.
    QCoro::Task<void> initialize();
    QCoro::Task<void> performCompactionIfNeeded();

    void checkOpen() const;
    Keystore &keystore() { return _keystore; }
    const Keystore &keystore() const { return _keystore; }
    StorageBackendVm &backend() { return *_backend; }

private:
    QCoro::Task<void> writeFrames(std::vector<FramePtr> frames);
    void checkAttachments(const std::vector<FramePtr> &frames) const;

    HoardexImpl &_engine;
    const QString _name;
    std::shared_ptr<StorageBackendVm> _backend;
    Keystore _keystore;
    const std::type_index _valueType;
    const QString _valueTypeName;
    bool _open = true;
};

} // namespace hoardex
