#pragma once
// The in-memory index of one box: every live entry, ordered by key, plus the batches that
// have been applied in memory and still wait for their file write.
//
// A key is found with one hash probe; the skip list keeps the order and the positions.
// Frames read from the box file hold their values unbuilt (see value_arena.h): a record is
// attached to the box when its value is built, which is before anyone can hold it.

#include "hoardex/binary/frame.h"
#include "hoardex/box/change_notifier.h"
#include "hoardex/util/indexable_skip_list.h"

#include <QHash>
#include <deque>
#include <memory>

namespace hoardex {

class BoxBaseImpl;
class TypeRegistryImpl;
class ValueSource;

struct KeyComparator
{
    int operator()(const HoardexKey &a, const HoardexKey &b) const { return defaultKeyComparator(a, b); }
};

class Keystore
{
public:
    using Index = IndexableSkipList<HoardexKey, FramePtr, KeyComparator, true>;

    explicit Keystore(BoxBaseImpl *box) : _box(box) {}
    ~Keystore();
    Keystore(const Keystore &) = delete;
    Keystore &operator=(const Keystore &) = delete;

    // What builds the values read from the box file; made on first use, once per box.
    std::shared_ptr<ValueSource> valueSource(const TypeRegistryImpl &registry);

    qint64 length() const { return _index.length(); }
    qint64 deletedEntries() const { return _deletedEntryCount; }
    FramePtr get(const HoardexKey &key) const;
    // The frame under the key without touching its reference count, or null.
    const Frame *find(const HoardexKey &key) const
    {
        const FramePtr *f = _index.get(key);
        return f ? f->get() : nullptr;
    }
    bool containsKey(const HoardexKey &key) const { return _index.get(key) != nullptr; }
    FramePtr getAt(qint64 index) const { return _index.getAt(index); }
    Index::Iterator iterator() const { return _index.iterator(); }
    // Snapshot of the live frames in key order.
    std::vector<FramePtr> frames() const;

    // Applies one frame; returns the frame it displaced, or null. Throws the attach
    // errors of HoardexObject before changing anything.
    FramePtr insert(const FramePtr &frame, bool notify = true);

    // Whether the batch changed anything; a batch that did is queued as pending.
    bool beginTransaction(const std::vector<FramePtr> &frames);
    void commitTransaction();
    void cancelTransaction();
    qsizetype pendingTransactions() const { return qsizetype(_transactions.size()); }

    qint64 autoIncrement() { return ++_autoIncrementKey; }
    void resetDeletedEntries() { _deletedEntryCount = 0; }
    qint64 clear();

    // Every frame that is on disk and can still be needed: the live frames and the frames
    // displaced by pending batches (a failed batch puts them back). Compaction keeps these.
    std::vector<FramePtr> framesToKeepOnDisk() const;

    ChangeNotifier &notifier() { return _notifier; }
    void close() { _notifier.close(); }

private:
    struct KeyTransaction
    {
        std::vector<HoardexKey> added;
        std::vector<HoardexKey> deletedOrder;
        QHash<HoardexKey, FramePtr> deleted;

        void setDeleted(const HoardexKey &k, FramePtr f)
        {
            if (!deleted.contains(k))
                deletedOrder.push_back(k);
            deleted.insert(k, std::move(f));
        }
        void removeDeleted(const HoardexKey &k)
        {
            if (deleted.remove(k))
                deletedOrder.erase(std::find(deletedOrder.begin(), deletedOrder.end(), k));
        }
        bool addedContains(const HoardexKey &k) const
        {
            return std::find(added.begin(), added.end(), k) != added.end();
        }
    };

    void detachIfObject(const FramePtr &displaced, const FramePtr &replacement);

    BoxBaseImpl *_box;
    std::shared_ptr<ValueSource> _source;
    ChangeNotifier _notifier;
    Index _index;
    std::deque<KeyTransaction> _transactions;
    qint64 _deletedEntryCount = 0;
    qint64 _autoIncrementKey = -1;
};

} // namespace hoardex
