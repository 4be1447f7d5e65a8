#include "hoardex/io/frame_io_helper.h"

#include "hoardex/binary/binary_reader.h"
#include "hoardex/box/keystore.h"
#include "hoardex/hoardex_error.h"

#include <QFile>

namespace hoardex {

qint64 FrameHelper::framesFromBytes(const QByteArray &bytes, Keystore &keystore, const TypeRegistryImpl &registry,
                                    HoardexCipher *cipher)
{
    BinaryReaderImpl reader(bytes, registry);
    while (reader.availableBytes() > 0) {
        const qint64 offset = reader.usedBytes();
        FramePtr frame = reader.readFrame(cipher, offset);
        if (!frame)
            return offset;
        keystore.insert(frame, false);
    }
    return -1;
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
