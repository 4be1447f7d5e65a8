#include "hoardex/backend/file_ops.h"

#include "hoardex/binary/frame_format.h"
#include "hoardex/hoardex_error.h"

#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

namespace hoardex::fileops {

namespace {

QByteArray native(const QString &path)
{
    return path.toLocal8Bit();
}

QString sysError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

[[noreturn]] void fail(const QString &what, const QString &path)
{
    throw HoardexFileError(QStringLiteral("%1 failed, path = '%2' (%3)").arg(what, path, sysError()));
}

int dataSync(int fd)
{
#if defined(__APPLE__)
    return ::fcntl(fd, F_FULLFSYNC);
#else
    return ::fdatasync(fd);
#endif
}

QString dirOf(const QString &path)
{
    return QFileInfo(path).absolutePath();
}

} // namespace

int openReadWrite(const QString &path)
{
    const int fd = ::open(native(path).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        fail(QStringLiteral("open"), path);
    return fd;
}

qint64 fileSize(int fd, const QString &path)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        fail(QStringLiteral("stat"), path);
    return qint64(st.st_size);
}

int acquireLock(const QString &lockPath)
{
    // Retry when the file we locked was removed and replaced under us by its closing owner.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const int fd = ::open(native(lockPath).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0)
            fail(QStringLiteral("open lock"), lockPath);
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const QString err = sysError();
            ::close(fd);
            throw HoardexFileError(QStringLiteral("lock failed, path = '%1' (%2)").arg(lockPath, err));
        }
        struct stat held {}, current {};
        if (::fstat(fd, &held) == 0 && ::stat(native(lockPath).constData(), &current) == 0 &&
            held.st_ino == current.st_ino && held.st_dev == current.st_dev) {
            if (::ftruncate(fd, 0) != 0) {
                // An empty lock file is tidier, not required.
            }
            return fd;
        }
        ::close(fd);
    }
    throw HoardexFileError(QStringLiteral("lock failed, path = '%1' (the lock file keeps changing)").arg(lockPath));
}

static QString writeAllAndSyncNoSync(int fd, qint64 offset, const QByteArray &bytes, const QString &path)
{
    const char *p = bytes.constData();
    qint64 left = bytes.size();
    qint64 at = offset;
    while (left > 0) {
        const ssize_t n = ::pwrite(fd, p, size_t(left), off_t(at));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return QStringLiteral("write failed, path = '%1' (%2)").arg(path, sysError());
        }
        p += n;
        at += n;
        left -= n;
    }
    return {};
}

QString writeAllAndSync(int fd, qint64 offset, const QByteArray &bytes, const QString &path)
{
    if (QString err = writeAllAndSyncNoSync(fd, offset, bytes, path); !err.isEmpty())
        return err;
    if (dataSync(fd) != 0)
        return QStringLiteral("sync failed, path = '%1' (%2)").arg(path, sysError());
    return {};
}

void truncateAndSync(int fd, qint64 length, const QString &path)
{
    if (::ftruncate(fd, off_t(length)) != 0)
        fail(QStringLiteral("truncate"), path);
    if (dataSync(fd) != 0)
        fail(QStringLiteral("sync"), path);
}

void truncateQuietly(int fd, qint64 length)
{
    if (fd >= 0 && ::ftruncate(fd, off_t(length)) != 0) {
        // Nothing more to do: the next write at this offset overwrites the leftover bytes.
    }
}

QString copyRangesAndSync(int fd, const std::vector<std::pair<qint64, qint64>> &ranges, const QString &path,
                          const QString &compactPath)
{
    const int out = ::open(native(compactPath).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (out < 0)
        return QStringLiteral("open failed, path = '%1' (%2)").arg(compactPath, sysError());
    QString failure;
    QByteArray buffer;
    buffer.reserve(format::kCompactionBufferSize * 2);
    qint64 written = 0;
    auto flush = [&]() -> bool {
        const QString err = writeAllAndSyncNoSync(out, written, buffer, compactPath);
        if (!err.isEmpty()) {
            failure = err;
            return false;
        }
        written += buffer.size();
        buffer.clear();
        return true;
    };
    for (const auto &[offset, length] : ranges) {
        const qsizetype start = buffer.size();
        buffer.resize(start + length);
        qint64 got = 0;
        while (got < length) {
            const ssize_t n = ::pread(fd, buffer.data() + start + got, size_t(length - got), off_t(offset + got));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            got += n;
        }
        if (got < length) {
            failure = QStringLiteral("Could not compact box: Unexpected EOF.");
            break;
        }
        if (buffer.size() >= format::kCompactionBufferSize && !flush())
            break;
    }
    if (failure.isEmpty() && !buffer.isEmpty())
        flush();
    if (failure.isEmpty() && dataSync(out) != 0)
        failure = QStringLiteral("sync failed, path = '%1' (%2)").arg(compactPath, sysError());
    ::close(out);
    if (!failure.isEmpty())
        ::unlink(native(compactPath).constData());
    Q_UNUSED(path);
    return failure;
}

void createEmptyAndSync(const QString &path)
{
    const int fd = ::open(native(path).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        fail(QStringLiteral("create"), path);
    ::close(fd);
    syncDir(dirOf(path));
}

void renameAndSyncDir(const QString &from, const QString &to)
{
    if (::rename(native(from).constData(), native(to).constData()) != 0)
        fail(QStringLiteral("rename"), from);
    syncDir(dirOf(to));
}

void removeAndSyncDir(const QString &path)
{
    if (::unlink(native(path).constData()) != 0 && errno != ENOENT)
        fail(QStringLiteral("delete"), path);
    syncDir(dirOf(path));
}

void removeQuietly(const QString &path)
{
    ::unlink(native(path).constData());
}

void syncDir(const QString &dir)
{
    const int fd = ::open(native(dir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        fail(QStringLiteral("open directory"), dir);
    const int rc = ::fsync(fd);
    ::close(fd);
    if (rc != 0 && errno != EINVAL)
        fail(QStringLiteral("sync directory"), dir);
}

bool exists(const QString &path)
{
    struct stat st {};
    return ::stat(native(path).constData(), &st) == 0;
}

QString siblingWithExt(const QString &path, const QString &ext)
{
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString stem = dot > slash ? path.left(dot) : path;
    return stem + ext;
}

} // namespace hoardex::fileops
