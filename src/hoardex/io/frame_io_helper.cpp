#include "hoardex/io/frame_io_helper.h"

#include "hoardex/binary/binary_reader.h"
#include "hoardex/binary/value_arena.h"
#include "hoardex/box/keystore.h"
#include "hoardex/hoardex_error.h"

#include <QFile>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace hoardex {

qint64 FrameHelper::framesFromBytes(const QByteArray &bytes, Keystore &keystore, const TypeRegistryImpl &registry,
                                    HoardexCipher *cipher)
{
    BinaryReaderImpl reader(bytes, registry);
    ValueArena arena(keystore.valueSource(registry));
    while (reader.availableBytes() > 0) {
        const qint64 offset = reader.usedBytes();
        FramePtr frame = reader.readFrame(cipher, offset, &arena);
        if (!frame)
            return offset;
        keystore.insert(frame, false);
    }
    return -1;
}

MappedFile::~MappedFile()
{
    if (_size > 0)
        ::munmap(const_cast<char *>(_data), size_t(_size));
}

std::shared_ptr<const MappedFile> FrameIoHelper::mapFile(const QString &path)
{
    auto fail = [&path](int err) {
        return HoardexFileError(QStringLiteral("Cannot read %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(err))));
    };
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw fail(errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int err = errno;
        ::close(fd);
        throw fail(err);
    }
    if (st.st_size == 0) {
        ::close(fd);
        return std::make_shared<const MappedFile>(nullptr, 0);
    }
    void *p = ::mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    const int err = errno;
    ::close(fd);  // the mapping keeps the file
    if (p == MAP_FAILED)
        throw fail(err);
    ::madvise(p, size_t(st.st_size), MADV_SEQUENTIAL);
    return std::make_shared<const MappedFile>(static_cast<const char *>(p), qsizetype(st.st_size));
}

QByteArray FrameIoHelper::readFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw HoardexFileError(QStringLiteral("Cannot read %1: %2").arg(path, f.errorString()));
    QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        throw HoardexFileError(QStringLiteral("Cannot read %1: %2").arg(path, f.errorString()));
    return bytes;
}

} // namespace hoardex
