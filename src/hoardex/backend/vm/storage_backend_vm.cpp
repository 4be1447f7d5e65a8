#include "hoardex/backend/vm/storage_backend_vm.h"

#include "hoardex/backend/file_ops.h"
#include "hoardex/backend/sync_writer.h"
#include "hoardex/binary/binary_writer.h"
#include "hoardex/binary/frame_format.h"
#include "hoardex/box/keystore.h"
#include "hoardex/hoardex_error.h"
#include "hoardex/io/frame_io_helper.h"

#include <QCoroFuture>
#include <QDebug>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <unordered_set>

namespace hoardex {

namespace {
// Appends gathered into one write stop growing past this size.
constexpr qsizetype kMaxGroupBytes = 16 * 1024 * 1024;
} // namespace

StorageBackendVm::StorageBackendVm(QString path, QString lockPath, bool crashRecovery,
                                   std::shared_ptr<HoardexCipher> cipher)
    : _path(std::move(path)), _lockPath(std::move(lockPath)), _crashRecovery(crashRecovery), _cipher(std::move(cipher))
{
}

StorageBackendVm::~StorageBackendVm()
{
    closeInternal();
}

void StorageBackendVm::open()
{
    _fd = fileops::openReadWrite(_path);
    _appendOffset = fileops::fileSize(_fd, _path);
}

void StorageBackendVm::lockBox()
{
    _lockFd = fileops::acquireLock(_lockPath);
    _lockHeld = true;
}

QCoro::Task<void> StorageBackendVm::initialize(const TypeRegistryImpl *registry, Keystore *keystore)
{
    if (_registry)
        throw HoardexError(QStringLiteral("The backend has already been initialized."));
    _registry = registry;
    lockBox();

    const QString path = _path;
    // The future is made in its own statement: temporaries inside a co_await expression
    // are mishandled by some compilers.
    QFuture<std::shared_ptr<const MappedFile>> reading =
        QtConcurrent::run([path] { return FrameIoHelper::mapFile(path); });
    std::shared_ptr<const MappedFile> mapped = co_await reading;
    const qint64 recoveryOffset =
        FrameHelper::framesFromBytes(mapped->bytes(), *keystore, *registry, _cipher.get());
    mapped.reset();  // unmapped before the file may be cut
    if (recoveryOffset == -1)
        co_return;
    // With a cipher, a file whose very first frame fails is read with the wrong key, not
    // torn: cutting it would destroy the box, so it is refused even with recovery on.
    if (!_crashRecovery || (_cipher && recoveryOffset == 0))
        throw HoardexError(QStringLiteral("Wrong checksum in hoardex file. Box may be corrupted."));
    qInfo().noquote() << "Recovering corrupted box.";
    fileops::truncateAndSync(_fd, recoveryOffset, _path);
    _appendOffset = recoveryOffset;
}

EncodedBatch StorageBackendVm::encode(const std::vector<FramePtr> &frames) const
{
    Q_ASSERT_X(_registry, "StorageBackendVm::encode", "initialize() comes first");
    BinaryWriterImpl writer(*_registry);
    for (const FramePtr &f : frames)
        f->length = writer.writeFrame(*f, _cipher.get());
    const QByteArrayView view = writer.toBytes();
    return EncodedBatch{QByteArray(view.data(), view.size()), frames};
}

QCoro::Task<void> StorageBackendVm::enqueue(std::shared_ptr<Op> op)
{
    _queue.push_back(op);
    if (!_pumping)
        pump();  // runs until the queue is empty; its errors go to each op
    co_await op->done;
}

QCoro::Task<void> StorageBackendVm::pump()
{
    auto self = shared_from_this();  // the pump may outlive the box that started it
    _pumping = true;
    while (!_queue.empty()) {
        if (_queue.front()->exclusive) {
            auto op = _queue.front();
            _queue.pop_front();
            std::exception_ptr error;
            try {
                co_await op->task();
            } catch (...) {
                error = std::current_exception();
            }
            op->done.complete(error);
            continue;
        }
        std::vector<std::shared_ptr<Op>> group;
        qsizetype bytes = 0;
        while (!_queue.empty() && !_queue.front()->exclusive &&
               (group.empty() || bytes + _queue.front()->batch.bytes.size() <= kMaxGroupBytes)) {
            bytes += _queue.front()->batch.bytes.size();
            group.push_back(_queue.front());
            _queue.pop_front();
        }
        co_await writeGroup(std::move(group));
    }
    _pumping = false;
}

QCoro::Task<void> StorageBackendVm::writeGroup(std::vector<std::shared_ptr<Op>> group)
{
    std::exception_ptr error;
    if (_fd < 0) {
        error = std::make_exception_ptr(HoardexError(QStringLiteral("Box has already been closed.")));
    } else {
        QByteArray all;
        if (group.size() == 1) {
            all = group.front()->batch.bytes;
        } else {
            qsizetype total = 0;
            for (const auto &op : group)
                total += op->batch.bytes.size();
            all.reserve(total);
            for (const auto &op : group)
                all.append(op->batch.bytes);
        }
        const int fd = _fd;
        const qint64 offset = _appendOffset;
        const QString path = _path;
        // One write and one fdatasync for the whole group, on the writer thread.
        struct Append
        {
            QString failure;
            Completion done;
        };
        auto append = std::make_shared<Append>();
        if (!_writer)
            _writer = std::make_unique<SyncWriter>();
        _writer->submit([append, fd, offset, all, path] { append->failure = fileops::writeAllAndSync(fd, offset, all, path); },
                        [append] { append->done.complete(); });
        co_await append->done.done();
        QString failure = append->failure;
        if (!_injectedOutcomes.empty()) {
            if (!_injectedOutcomes.front() && failure.isEmpty())
                failure = QStringLiteral("write failed, path = '%1' (injected failure)").arg(path);
            _injectedOutcomes.pop_front();
        }
        if (!failure.isEmpty()) {
            // Whatever a failed write left is cut off, so the next batch starts clean.
            fileops::truncateQuietly(fd, offset);
            error = std::make_exception_ptr(HoardexFileError(failure));
        }
    }
    // Offsets first for the whole group, then completions in call order.
    if (!error) {
        for (const auto &op : group) {
            for (const FramePtr &f : op->batch.frames) {
                f->offset = _appendOffset;
                _appendOffset += f->length;
            }
        }
    }
    for (const auto &op : group)
        op->done.complete(error);
}

QCoro::Task<void> StorageBackendVm::writeFrames(EncodedBatch batch)
{
    auto op = std::make_shared<Op>();
    op->batch = std::move(batch);
    co_await enqueue(op);
}

QCoro::Task<void> StorageBackendVm::compact(std::function<std::vector<FramePtr>()> keep)
{
    if (_compactionPending)
        co_return;
    _compactionPending = true;
    auto op = std::make_shared<Op>();
    op->exclusive = true;
    op->task = [this, keep = std::move(keep)]() { return doCompact(keep); };
    try {
        co_await enqueue(op);
    } catch (...) {
        // A failed compaction may be retried by a later write.
        _compactionPending = false;
        throw;
    }
    _compactionPending = false;
}

QCoro::Task<void> StorageBackendVm::doCompact(std::function<std::vector<FramePtr>()> keep)
{
    if (_fd < 0)
        throw HoardexError(QStringLiteral("Box has already been closed."));
    // The frames are taken now, when every earlier write has finished.
    std::vector<FramePtr> frames = keep();
    std::vector<FramePtr> onDisk;
    onDisk.reserve(frames.size());
    for (auto &f : frames)
        if (f->offset >= 0)
            onDisk.push_back(f);
    std::sort(onDisk.begin(), onDisk.end(), [](const FramePtr &a, const FramePtr &b) { return a->offset < b->offset; });

    std::vector<std::pair<qint64, qint64>> ranges;
    ranges.reserve(onDisk.size());
    for (const auto &f : onDisk)
        ranges.emplace_back(f->offset, f->length);

    const int fd = _fd;
    const QString path = _path;
    const QString compactPath = fileops::siblingWithExt(_path, QString::fromLatin1(format::kCompactionFileExt));
    QFuture<QString> copying = QtConcurrent::run([fd, ranges, path, compactPath]() -> QString {
        return fileops::copyRangesAndSync(fd, ranges, path, compactPath);
    });
    const QString failure = co_await copying;
    if (!failure.isEmpty())
        throw HoardexError(failure);

    // The new file is durable; swap it in.
    ::close(_fd);
    _fd = -1;
    fileops::renameAndSyncDir(compactPath, _path);
    open();

    qint64 offset = 0;
    for (auto &f : onDisk) {
        f->offset = offset;
        offset += f->length;
    }
}

QCoro::Task<void> StorageBackendVm::clear()
{
    auto op = std::make_shared<Op>();
    op->exclusive = true;
    op->task = [this]() -> QCoro::Task<void> {
        if (_fd < 0)
            throw HoardexError(QStringLiteral("Box has already been closed."));
        fileops::truncateAndSync(_fd, 0, _path);
        _appendOffset = 0;
        return []() -> QCoro::Task<void> { co_return; }();
    };
    co_await enqueue(op);
}

void StorageBackendVm::closeInternal()
{
    _writer.reset();  // idle: closing runs alone, after every append
    if (_lockHeld) {
        // Remove the lock file while still holding the lock, so no other process can
        // take a lock on a file we are about to delete.
        fileops::removeQuietly(_lockPath);
        _lockHeld = false;
    }
    if (_lockFd >= 0) {
        ::close(_lockFd);
        _lockFd = -1;
    }
    if (_fd >= 0) {
        ::close(_fd);
        _fd = -1;
    }
}

QCoro::Task<void> StorageBackendVm::close()
{
    auto op = std::make_shared<Op>();
    op->exclusive = true;
    op->task = [this]() -> QCoro::Task<void> {
        closeInternal();
        return []() -> QCoro::Task<void> { co_return; }();
    };
    co_await enqueue(op);
}

QCoro::Task<void> StorageBackendVm::deleteFromDisk()
{
    auto op = std::make_shared<Op>();
    op->exclusive = true;
    op->task = [this]() -> QCoro::Task<void> {
        closeInternal();
        fileops::removeAndSyncDir(_path);
        return []() -> QCoro::Task<void> { co_return; }();
    };
    co_await enqueue(op);
}

} // namespace hoardex
