#include "services/database/safe_hoardex.h"

#include "hoardex/binary/binary_reader.h"
#include "hoardex/binary/binary_writer.h"
#include "hoardex/binary/frame_format.h"
#include "hoardex/crypto/crc32.h"
#include "hoardex/hoardex_error.h"
#include "services/database/store_cipher.h"
#include "utils/error_text.h"

#include <QCoro/QCoroTimer>
#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>
#include <QScopeGuard>
#include <QtEndian>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace orvanta {

namespace {

using hoardex::BoxBaseImpl;
using hoardex::HoardexCipher;
namespace fmt = hoardex::format;

QString quoted(const QString &name)
{
    return QLatin1Char('"') + name + QLatin1Char('"');
}

// Offset of the first frame that cannot be read back (bad length, checksum or value),
// the file length when every frame reads. Frames before it are what crash recovery keeps.
qint64 readablePrefix(const QByteArray &bytes, const hoardex::HoardexImpl &engine, HoardexCipher *cipher)
{
    hoardex::BinaryReaderImpl reader(bytes, engine);
    while (reader.availableBytes() > 0) {
        const qint64 offset = reader.usedBytes();
        try {
            if (!reader.readFrame(cipher, offset))
                return offset;
        } catch (...) {
            return offset;
        }
    }
    return bytes.size();
}

void syncFolderOf(const QString &path)
{
    const int fd = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

// The opener's state and the steps of an open: they all work on the files in the store folder
// and record what they heal.
struct SafeHoardex::Impl
{
    Impl(hoardex::HoardexImpl &e, std::optional<QString> h) : engine(e), home(std::move(h)) {}

    hoardex::HoardexImpl &engine;
    std::optional<QString> home;
    QList<HealedBox> healedBoxes;
    // Opens in flight, by lower-cased name: a second open of the same box waits for the
    // first instead of probing, copying or healing the same files twice.
    QHash<QString, hoardex::Completion> pending;

    std::optional<QString> homePath() const { return home ? home : engine.homePath(); }

    // The file of the box with the given extension (".hoardex", ".lock", ...), or nothing
    // while the store folder is unknown. Box names are lower-cased as the engine does.
    std::optional<QString> boxFile(const QString &name, const QString &ext)
    {
        const auto home = homePath();
        if (!home || home->isEmpty())
            return std::nullopt;
        QString dir = *home;
        while (dir.endsWith(QLatin1Char('/')))
            dir.chop(1);
        return dir + QLatin1Char('/') + name.toLower() + ext;
    }

    qint64 boxFileSize(const QString &name)
    {
        const auto path = boxFile(name, QString::fromLatin1(fmt::kBoxFileExt));
        if (!path)
            return 0;
        const QFileInfo info(*path);
        return info.exists() ? info.size() : 0;
    }

    // A stamp for which none of the given "<box>.<mark>-<ms>.<ext>" names exists yet, so a
    // kept copy is never overwritten even when two heals fall in one millisecond.
    qint64 freshStamp(const QString &name, const QString &mark, const QStringList &exts)
    {
        qint64 ms = QDateTime::currentMSecsSinceEpoch();
        for (;; ++ms) {
            bool free = true;
            for (const QString &ext : exts) {
                const auto p = boxFile(name, QStringLiteral(".%1-%2.%3").arg(mark).arg(ms).arg(ext));
                if (p && QFile::exists(*p))
                    free = false;
            }
            if (free)
                return ms;
        }
    }

    enum class LockProbe {
        Absent,
        RemovedStale,
        HeldByLiveProcess,
        Unknown
    };

    // Removes the lock file only when no process holds its lock. The engine locks with
    // flock(); a process that dies drops its lock with it, so a lock file we can lock
    // ourselves is stale. The file is unlinked while we hold the lock, as the engine does on
    // close, so a process locking it concurrently notices the swap and retries.
    LockProbe removeLockIfStale(const QString &name)
    {
        const auto path = boxFile(name, QString::fromLatin1(fmt::kLockFileExt));
        if (!path)
            return LockProbe::Unknown;
        const QByteArray native = QFile::encodeName(*path);
        const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return errno == ENOENT ? LockProbe::Absent : LockProbe::Unknown;
        LockProbe result = LockProbe::Unknown;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            if (::unlink(native.constData()) == 0 || errno == ENOENT) {
                qDebug().noquote() << "SafeHoardex: removed stale lock for" << quoted(name);
                result = LockProbe::RemovedStale;
            } else {
                qDebug().noquote() << "SafeHoardex: could not remove lock for" << quoted(name) + ":"
                                   << QString::fromLocal8Bit(strerror(errno));
            }
            ::flock(fd, LOCK_UN);
        } else if (errno == EWOULDBLOCK) {
            qDebug().noquote() << "SafeHoardex: lock of" << quoted(name) << "is held by a live process — left in place";
            result = LockProbe::HeldByLiveProcess;
        }
        ::close(fd);
        return result;
    }

    // True when a live process holds the box's lock: its files must not be touched then.
    bool lockHeldByLiveProcess(const QString &name)
    {
        const auto path = boxFile(name, QString::fromLatin1(fmt::kLockFileExt));
        if (!path)
            return false;
        const int fd = ::open(QFile::encodeName(*path).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return false;
        const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        if (!held)
            ::flock(fd, LOCK_UN);
        ::close(fd);
        return held;
    }

    void recordHealed(const QString &name, const QString &reason, const std::optional<QString> &preserved, qint64 size)
    {
        for (const HealedBox &h : healedBoxes)
            if (h.boxName == name && h.reason == reason)
                return;
        healedBoxes.append(HealedBox{name, reason, preserved, size});
        qDebug().noquote() << QStringLiteral("SafeHoardex: %1 %2 — original %3 B kept at %4")
                                  .arg(quoted(name), reason)
                                  .arg(size)
                                  .arg(preserved.value_or(QStringLiteral("null")));
    }

    // Moves "<box>.hoardex" to "<box>.locked-<ms>.hoardex". A rename keeps every byte and
    // needs no free space, so a full disk cannot cost the only copy. Yields the new path;
    // nothing when there is no file; throws when the file exists and could not be kept.
    std::optional<QString> preserveLockedFile(const QString &name)
    {
        const auto from = boxFile(name, QString::fromLatin1(fmt::kBoxFileExt));
        if (!from || !QFile::exists(*from))
            return std::nullopt;
        const qint64 ms = freshStamp(name, QStringLiteral("locked"), {QStringLiteral("hoardex")});
        const QString to = *boxFile(name, QStringLiteral(".locked-%1.hoardex").arg(ms));
        if (QFile::rename(*from, to))
            return to;
        QFile::copy(*from, to);
        if (QFile::exists(to) && QFileInfo(to).size() == QFileInfo(*from).size())
            return to;
        qDebug().noquote() << "SafeHoardex: could not preserve" << quoted(name);
        throw hoardex::HoardexError(
            QStringLiteral("SafeHoardex: could not preserve %1; left untouched").arg(quoted(name)));
    }

    // Copies "<box>.hoardex" and "<box>.lock" to "<box>.corrupt-<ms>.<ext>" with one stamp.
    // True when the box file was copied (or there is none): only then may it be changed.
    bool backupCorruptFiles(const QString &name, std::optional<QString> *boxCopy)
    {
        if (!boxFile(name, QString()))
            return false;
        const QStringList exts{QStringLiteral("hoardex"), QStringLiteral("lock")};
        const qint64 ms = freshStamp(name, QStringLiteral("corrupt"), exts);
        bool boxKept = true;
        for (const QString &ext : exts) {
            const QString from = *boxFile(name, QLatin1Char('.') + ext);
            if (!QFile::exists(from))
                continue;
            const QString to = *boxFile(name, QStringLiteral(".corrupt-%1.%2").arg(ms).arg(ext));
            const bool ok = QFile::copy(from, to);
            if (ext == exts.first()) {
                boxKept = ok;
                if (ok)
                    *boxCopy = to;
            }
        }
        return boxKept;
    }

    void forceRemoveBoxFiles(const QString &name)
    {
        for (const char *ext : {fmt::kBoxFileExt, fmt::kLockFileExt}) {
            const auto p = boxFile(name, QString::fromLatin1(ext));
            if (p && QFile::exists(*p) && !QFile::remove(*p))
                qDebug().noquote() << "SafeHoardex: could not remove" << name.toLower() + QLatin1String(ext);
        }
    }

    QCoro::Task<void> deleteBoxQuietly(hoardex::HoardexImpl &engine, QString name)
    {
        std::exception_ptr error;
        try {
            co_await engine.deleteBoxFromDisk(name);
        } catch (...) {
            error = std::current_exception();
        }
        if (error)
            qDebug().noquote()
                << QStringLiteral("SafeHoardex: deleteBoxFromDisk(%1) failed: %2").arg(quoted(name), errorText(error));
    }

    // True when the first frame of the box file checks out under exactly this cipher's key CRC.
    bool firstFrameMatches(const QString &name, const HoardexCipher &cipher)
    {
        try {
            const auto path = boxFile(name, QString::fromLatin1(fmt::kBoxFileExt));
            if (!path)
                return false;
            QFile file(*path);
            if (!file.exists() || !file.open(QIODevice::ReadOnly))
                return false;
            const qint64 fileLength = file.size();
            if (fileLength < fmt::kMinFrameLength)
                return false;
            const QByteArray head = file.read(fmt::kLengthFieldSize);
            if (head.size() != fmt::kLengthFieldSize)
                return false;
            const qint64 length = qFromLittleEndian<quint32>(head.constData());
            if (length < fmt::kMinFrameLength || length > fileLength)
                return false;
            file.seek(0);
            const QByteArray frame = file.read(length);
            if (frame.size() != length)
                return false;
            const quint32 stored = qFromLittleEndian<quint32>(frame.constData() + length - fmt::kCrcFieldSize);
            const quint32 computed
                = hoardex::Crc32::compute(frame.constData(), length - fmt::kCrcFieldSize, cipher.calculateKeyCrc());
            return stored == computed;
        } catch (const std::exception &e) {
            qDebug().noquote() << "SafeHoardex: could not probe" << quoted(name) + ":" << e.what();
            return false;
        }
    }

    bool looksUndecryptable(const QString &name, const HoardexCipher &cipher)
    {
        const auto path = boxFile(name, QString::fromLatin1(fmt::kBoxFileExt));
        if (!path)
            return false;
        const QFileInfo info(*path);
        if (!info.exists() || info.size() < fmt::kMinFrameLength)
            return false;
        return !firstFrameMatches(name, cipher);
    }

    QCoro::Task<std::shared_ptr<BoxBaseImpl>> healUndecryptable(hoardex::HoardexImpl &engine, QString name,
                                                                std::shared_ptr<HoardexCipher> cipher,
                                                                SafeHoardex::RawOpen rawOpen)
    {
        if (lockHeldByLiveProcess(name))
            throw hoardex::HoardexFileError(
                QStringLiteral("lock failed: box %1 is held by another process; not healed").arg(quoted(name)));
        const qint64 size = boxFileSize(name);
        const std::optional<QString> preserved = preserveLockedFile(name); // throws rather than lose the file
        recordHealed(name, SafeHoardex::kReasonKeyMismatch, preserved, size);
        co_await deleteBoxQuietly(engine, name);

        std::exception_ptr error;
        try {
            co_return co_await rawOpen(engine, name, cipher, true);
        } catch (...) {
            error = std::current_exception();
        }
        qDebug().noquote()
            << QStringLiteral("SafeHoardex: %1 still unopenable after delete (%2)").arg(quoted(name), errorText(error));
        forceRemoveBoxFiles(name);
        co_return co_await rawOpen(engine, name, cipher, true);
    }

    // A box that opens under its key (or has none) but cannot be read through: keep a copy,
    // cut it back to its readable frames, and open it with crash recovery.
    QCoro::Task<std::shared_ptr<BoxBaseImpl>> recreate(hoardex::HoardexImpl &engine, QString name,
                                                       std::shared_ptr<HoardexCipher> cipher, std::exception_ptr error,
                                                       SafeHoardex::RawOpen rawOpen)
    {
        const QString text = errorText(error);
        if (lockHeldByLiveProcess(name))
            std::rethrow_exception(error);
        qDebug().noquote() << QStringLiteral("SafeHoardex: box %1 unopenable (%2) — backing up and recovering")
                                  .arg(quoted(name), text);
        const qint64 size = boxFileSize(name);
        std::optional<QString> copy;
        if (!backupCorruptFiles(name, &copy)) {
            // Without a copy the damaged file is the only one there is: leave it alone.
            qDebug().noquote() << "SafeHoardex: could not back up" << quoted(name) << "— box left untouched";
            std::rethrow_exception(error);
        }

        const auto path = boxFile(name, QString::fromLatin1(fmt::kBoxFileExt));
        qint64 kept = 0;
        if (path && QFile::exists(*path)) {
            QFile file(*path);
            if (file.open(QIODevice::ReadWrite)) {
                const QByteArray bytes = file.readAll();
                kept = readablePrefix(bytes, engine, cipher.get());
                if (kept < bytes.size())
                    file.resize(kept);
                file.close();
            }
        }

        std::exception_ptr reopenError;
        try {
            auto box = co_await rawOpen(engine, name, cipher, true);
            recordHealed(name, box->isEmpty() ? SafeHoardex::kReasonDamagedEmpty : SafeHoardex::kReasonDamagedKept,
                         copy, size);
            co_return box;
        } catch (...) {
            reopenError = std::current_exception();
        }
        qDebug().noquote() << QStringLiteral("SafeHoardex: %1 still unopenable after recovery (%2) — recreating empty")
                                  .arg(quoted(name), errorText(reopenError));
        co_await deleteBoxQuietly(engine, name);
        auto box = co_await rawOpen(engine, name, cipher, true);
        recordHealed(name, SafeHoardex::kReasonDamagedEmpty, copy, size);
        co_return box;
    }

    QCoro::Task<std::shared_ptr<BoxBaseImpl>> recover(hoardex::HoardexImpl &engine, QString name,
                                                      std::shared_ptr<HoardexCipher> cipher, std::exception_ptr error,
                                                      SafeHoardex::RawOpen rawOpen)
    {
        // A record type with no adapter in this process is a start-up ordering fault, not
        // damage: cutting the box here would throw its records away.
        if (errorText(error).contains(QLatin1String("unknown typeId"))) {
            qDebug().noquote() << "SafeHoardex: box" << quoted(name)
                               << "holds a record type with no adapter:" << errorText(error);
            std::rethrow_exception(error);
        }
        if (cipher) {
            if (!firstFrameMatches(name, *cipher))
                co_return co_await healUndecryptable(engine, name, cipher, rawOpen);
            qDebug().noquote() << "SafeHoardex:" << quoted(name) << "decrypts but is damaged — repairing";
        }
        co_return co_await recreate(engine, name, cipher, error, rawOpen);
    }

    // Writes "<box>.hoardex", written under `from`, again frame by frame under `to`, holding the
    // box's lock as the engine does. The new file replaces the old one by an atomic rename, so a
    // crash leaves one of the two whole and the next open simply starts over. Frames after damage
    // are dropped only once a copy of the whole file is kept. A frame that checks out but cannot be
    // decoded (a record type without its adapter) stops the rewrite with the file untouched.
    void rewriteUnderNewKey(const hoardex::HoardexImpl &engine, const QString &name, HoardexCipher &from,
                            HoardexCipher &to)
    {
        const auto path = boxFile(name, QString::fromLatin1(fmt::kBoxFileExt));
        const auto lockPath = boxFile(name, QString::fromLatin1(fmt::kLockFileExt));
        if (!path || !lockPath)
            throw hoardex::HoardexFileError(QStringLiteral("no store folder"));
        const QByteArray lockName = QFile::encodeName(*lockPath);
        const int lock = ::open(lockName.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (lock < 0)
            throw hoardex::HoardexFileError(
                QStringLiteral("lock failed: %1").arg(QString::fromLocal8Bit(strerror(errno))));
        if (::flock(lock, LOCK_EX | LOCK_NB) != 0) {
            ::close(lock);
            throw hoardex::HoardexFileError(
                QStringLiteral("lock failed: box %1 is held by another process").arg(quoted(name)));
        }
        const auto release = qScopeGuard([&] {
            ::unlink(lockName.constData());
            ::flock(lock, LOCK_UN);
            ::close(lock);
        });

        QFile in(*path);
        if (!in.open(QIODevice::ReadOnly))
            throw hoardex::HoardexFileError(in.errorString());
        const QByteArray bytes = in.readAll();
        in.close();
        hoardex::BinaryReaderImpl reader(bytes, engine);
        hoardex::BinaryWriterImpl writer(engine);
        qint64 frames = 0;
        qint64 readable = 0;
        while (reader.availableBytes() > 0) {
            const hoardex::FramePtr frame = reader.readFrame(&from, reader.usedBytes());
            if (!frame)
                break;
            writer.writeFrame(*frame, &to);
            readable = reader.usedBytes();
            ++frames;
        }
        if (readable < bytes.size()) {
            std::optional<QString> copy;
            if (!backupCorruptFiles(name, &copy))
                throw hoardex::HoardexFileError(
                    QStringLiteral("could not back up the damaged box %1").arg(quoted(name)));
            recordHealed(name, SafeHoardex::kReasonDamagedKept, copy, bytes.size());
        }

        QSaveFile out(*path);
        const QByteArrayView written = writer.toBytes();
        if (!out.open(QIODevice::WriteOnly) || out.write(written.data(), written.size()) != written.size()
            || !out.flush() || ::fsync(out.handle()) != 0 || !out.commit())
            throw hoardex::HoardexFileError(
                QStringLiteral("could not rewrite %1: %2").arg(quoted(name), out.errorString()));
        syncFolderOf(*path);
        qInfo().noquote() << QStringLiteral("SafeHoardex: %1 now encrypted under the derived value key (%2 frames)")
                                 .arg(quoted(name))
                                 .arg(frames);
    }

    // A box still written under the master key itself: rewritten under the derived key, then
    // opened. When the rewrite fails it is read with the master key for this run and the next
    // open tries again; nothing is set aside.
    QCoro::Task<std::shared_ptr<BoxBaseImpl>> openUnderNewKey(hoardex::HoardexImpl *engine, QString name,
                                                              std::shared_ptr<HoardexCipher> cipher,
                                                              std::shared_ptr<HoardexCipher> previous,
                                                              SafeHoardex::RawOpen rawOpen)
    {
        std::exception_ptr failure;
        try {
            rewriteUnderNewKey(*engine, name, *previous, *cipher);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!failure)
            co_return co_await openUnshared(*engine, name, cipher, rawOpen);
        qWarning().noquote() << QStringLiteral("SafeHoardex: %1 stays under the master key for now: %2")
                                    .arg(quoted(name), errorText(failure));
        co_return co_await openUnshared(*engine, name, previous, rawOpen);
    }

    QCoro::Task<std::shared_ptr<BoxBaseImpl>> openUnshared(hoardex::HoardexImpl &engine, QString name,
                                                           std::shared_ptr<HoardexCipher> cipher,
                                                           SafeHoardex::RawOpen rawOpen)
    {
        if (cipher && looksUndecryptable(name, *cipher)) {
            const auto *store = dynamic_cast<const StoreCipher *>(cipher.get());
            if (store && firstFrameMatches(name, *store->previous()))
                co_return co_await openUnderNewKey(&engine, name, cipher, store->previous(), rawOpen);
            co_return co_await healUndecryptable(engine, name, cipher, rawOpen);
        }

        for (int attempt = 1;; ++attempt) {
            std::exception_ptr error;
            try {
                // Strict first: damage must surface here so that a copy is made before crash
                // recovery cuts anything off.
                co_return co_await rawOpen(engine, name, cipher, false);
            } catch (...) {
                error = std::current_exception();
            }
            const QString text = errorText(error);
            if (attempt == 3) {
                qDebug().noquote()
                    << QStringLiteral(
                           "SafeHoardex: box %1 still locked after cleanup — another process may hold it: %2")
                           .arg(quoted(name), text);
                std::rethrow_exception(error);
            }
            if (!SafeHoardex::isLockFailure(text))
                co_return co_await recover(engine, name, cipher, error, rawOpen);
            if (attempt == 2)
                co_await QCoro::sleepFor(std::chrono::milliseconds(150));
            removeLockIfStale(name);
        }
    }
};

SafeHoardex::SafeHoardex(Deps deps) : _impl(std::make_unique<Impl>(deps.engine, std::move(deps.homePath))) {}

SafeHoardex::~SafeHoardex() = default;

QList<HealedBox> SafeHoardex::healed() const { return _impl->healedBoxes; }

std::optional<QString> SafeHoardex::homePath() const { return _impl->homePath(); }

hoardex::HoardexImpl &SafeHoardex::engine() const { return _impl->engine; }

bool SafeHoardex::isLockFailure(const QString &errorText)
{
    static const QRegularExpression osCode33(QStringLiteral("(errno|error code|os error)\\s*[:=]?\\s*33\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
    const QString lower = errorText.toLower();
    return lower.contains(QLatin1String("lock")) || lower.contains(QLatin1String("being used by another process")) ||
           osCode33.match(errorText).hasMatch();
}

bool SafeHoardex::keyOpensFirstFrame(const QString &name, const hoardex::HoardexCipher &cipher) const
{
    if (_impl->firstFrameMatches(name, cipher))
        return true;
    const auto *store = dynamic_cast<const StoreCipher *>(&cipher);
    return store && _impl->firstFrameMatches(name, *store->previous());
}

QCoro::Task<std::shared_ptr<BoxBaseImpl>> SafeHoardex::openBase(QString name, std::shared_ptr<HoardexCipher> cipher,
                                                                RawOpen rawOpen)
{
    hoardex::HoardexImpl &eng = _impl->engine;
    if (eng.isBoxOpen(name))
        co_return co_await rawOpen(eng, name, cipher, true);  // the engine hands back the open box

    const QString key = name.toLower();
    if (_impl->pending.contains(key)) {
        hoardex::Completion pending = _impl->pending.value(key);
        co_await pending;  // rethrows that open's failure
        co_return co_await rawOpen(eng, name, cipher, true);
    }

    hoardex::Completion done;
    _impl->pending.insert(key, done);
    std::shared_ptr<BoxBaseImpl> box;
    std::exception_ptr failure;
    try {
        box = co_await _impl->openUnshared(eng, name, cipher, rawOpen);
    } catch (...) {
        failure = std::current_exception();
    }
    _impl->pending.remove(key);
    done.complete(failure);
    if (failure)
        std::rethrow_exception(failure);
    co_return box;
}

} // namespace orvanta
