#include "services/medicine/plain_box_encryption.h"

#include "hoardex/binary/binary_reader.h"
#include "hoardex/binary/binary_writer.h"
#include "hoardex/binary/frame_format.h"
#include "hoardex/crypto/crc32.h"
#include "services/database/safe_hoardex.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QtEndian>

namespace orvanta {

namespace {

namespace fmt = hoardex::format;

QString movingName(const QString &boxName) { return boxName.toLower() + QStringLiteral("_plain_moving"); }

std::optional<QString> fileOf(const SafeHoardex &opener, const QString &boxName)
{
    const auto home = opener.homePath();
    if (!home)
        return std::nullopt;
    return QDir(*home).filePath(boxName.toLower() + QLatin1String(fmt::kBoxFileExt));
}

// A record belongs to one box: the encrypted box gets a new instance, written and read back
// through the record's own adapter.
hoardex::HoardexValue freshCopy(const hoardex::HoardexValue &value, const hoardex::HoardexImpl &engine)
{
    if (value.kind() != hoardex::HoardexValue::Kind::Object)
        return value;
    hoardex::BinaryWriterImpl writer(engine);
    writer.write(value);
    const QByteArray bytes = writer.toBytes().toByteArray();
    hoardex::BinaryReaderImpl reader(bytes, engine);
    return reader.read();
}

} // namespace

bool PlainBoxEncryption::isPlainOnDisk(const SafeHoardex &opener, const QString &boxName)
{
    const auto path = fileOf(opener, boxName);
    if (!path)
        return false;
    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly) || file.size() < fmt::kMinFrameLength)
        return false;
    const QByteArray head = file.read(fmt::kLengthFieldSize);
    const qint64 length = qFromLittleEndian<quint32>(head.constData());
    if (length < fmt::kMinFrameLength || length > file.size())
        return false;
    file.seek(0);
    const QByteArray frame = file.read(length);
    const quint32 stored = qFromLittleEndian<quint32>(frame.constData() + length - fmt::kCrcFieldSize);
    return stored == hoardex::Crc32::compute(frame.constData(), length - fmt::kCrcFieldSize, 0);
}

QCoro::Task<int> PlainBoxEncryption::migrate(SafeHoardex &opener, QString boxName, OpenEncrypted openEncrypted)
{
    const auto path = fileOf(opener, boxName);
    const auto moving = fileOf(opener, movingName(boxName));
    if (!path || !moving)
        co_return 0;
    hoardex::HoardexImpl &engine = opener.engine();
    if (isPlainOnDisk(opener, boxName) && !QFile::exists(*moving)) {
        if (auto open = engine.getBoxWithoutCheckInternal(boxName.toLower()); open && open->isOpen()) {
            auto closing = open->close();
            co_await closing;
        }
        if (!QFile::rename(*path, *moving))
            throw std::runtime_error("PlainBoxEncryption: the plain box could not be set aside");
    }
    if (!QFile::exists(*moving))
        co_return 0;

    auto openingPlain = opener.open<hoardex::HoardexValue>(movingName(boxName));
    auto plain = co_await openingPlain;
    auto openingTarget = openEncrypted();
    auto target = co_await openingTarget;
    std::vector<std::pair<hoardex::HoardexKey, hoardex::HoardexValue>> missing;
    for (auto &[key, value] : plain->toValueMap())
        if (!target->containsKey(key))
            missing.emplace_back(key, freshCopy(value, engine));
    auto closing = plain->close();
    co_await closing;
    if (!missing.empty()) {
        auto writing = target->putAllValues(missing);
        co_await writing;
    }
    auto dropping = engine.deleteBoxFromDisk(movingName(boxName));
    co_await dropping;
    qInfo().noquote() << QStringLiteral("PlainBoxEncryption.migrate: %1 entries of %2 now encrypted")
                             .arg(missing.size())
                             .arg(boxName);
    co_return int(missing.size());
}

} // namespace orvanta
