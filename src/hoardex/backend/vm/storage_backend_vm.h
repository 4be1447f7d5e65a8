#pragma once
// Keeps one box on disk: D/N.hoardex (frames), D/N.hoardexc (compaction in progress),
// D/N.lock (held with an exclusive lock while the box is open).
//
// All file work of a box runs in call order through one queue. Appends that wait behind a
// write in flight are written and synced together (group commit): one write and one
// fdatasync per group, on the box's writer thread, still in order, each append keeping its
// own outcome. Every completed append has been fdatasync'ed, so it survives a process kill
// or a power cut. Compaction, clear, close and delete run alone.

#include "hoardex/binary/frame.h"
#include "hoardex/util/completion.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

#include <deque>
#include <functional>
#include <memory>

namespace hoardex {

class HoardexCipher;
class Keystore;
class SyncWriter;
class TypeRegistryImpl;

// A batch of frames encoded into one buffer, ready to append.
struct EncodedBatch
{
    QByteArray bytes;
    std::vector<FramePtr> frames;  // each with its length set
};

class StorageBackendVm : public std::enable_shared_from_this<StorageBackendVm>
{
public:
    StorageBackendVm(QString path, QString lockPath, bool crashRecovery, std::shared_ptr<HoardexCipher> cipher);
    ~StorageBackendVm();
    StorageBackendVm(const StorageBackendVm &) = delete;
    StorageBackendVm &operator=(const StorageBackendVm &) = delete;

    QString path() const { return _path; }
    HoardexCipher *cipher() const { return _cipher.get(); }
    bool supportsCompaction() const { return true; }
    qint64 appendOffset() const { return _appendOffset; }

    // Opens the box file for reading and writing; the append offset is its length.
    void open();
    // Takes the lock (HoardexFileError "lock failed: ..." when held elsewhere), reads every
    // frame into the keystore and repairs or refuses a damaged tail.
    QCoro::Task<void> initialize(const TypeRegistryImpl *registry, Keystore *keystore);

    // Encodes a batch; throws on a value or key the format cannot hold. Touches no file.
    EncodedBatch encode(const std::vector<FramePtr> &frames) const;
    // Appends and syncs an encoded batch after every earlier file operation; sets offsets.
    QCoro::Task<void> writeFrames(EncodedBatch batch);
    // Rewrites the file to the frames `keep` returns when the compaction runs.
    QCoro::Task<void> compact(std::function<std::vector<FramePtr>()> keep);
    QCoro::Task<void> clear();
    QCoro::Task<void> close();
    QCoro::Task<void> deleteFromDisk();

    // Tests only: the next appends (one entry per write to the file, in order) fail as if
    // the disk refused them when the entry is false.
    void injectWriteOutcomesForTest(std::deque<bool> outcomes) { _injectedOutcomes = std::move(outcomes); }

private:
    struct Op
    {
        bool exclusive = false;
        EncodedBatch batch;
        std::function<QCoro::Task<void>()> task;
        Completion done;
    };

    QCoro::Task<void> enqueue(std::shared_ptr<Op> op);
    QCoro::Task<void> pump();
    QCoro::Task<void> writeGroup(std::vector<std::shared_ptr<Op>> group);
    QCoro::Task<void> doCompact(std::function<std::vector<FramePtr>()> keep);
    void closeInternal();
    void lockBox();

    const QString _path;
    const QString _lockPath;
    const bool _crashRecovery;
    const std::shared_ptr<HoardexCipher> _cipher;
    const TypeRegistryImpl *_registry = nullptr;
    int _fd = -1;
    int _lockFd = -1;
    bool _lockHeld = false;
    qint64 _appendOffset = 0;
    bool _compactionPending = false;
    bool _pumping = false;
    std::deque<std::shared_ptr<Op>> _queue;
    std::deque<bool> _injectedOutcomes;
    std::unique_ptr<SyncWriter> _writer;  // started by the first append
};

} // namespace hoardex
