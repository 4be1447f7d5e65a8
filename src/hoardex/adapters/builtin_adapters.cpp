#include "hoardex/adapters/builtin_adapters.h"

#include "hoardex/binary/binary_reader.h"
#include "hoardex/binary/binary_writer.h"
#include "hoardex/binary/frame_format.h"
#include "hoardex/hoardex_error.h"

#include <QTimeZone>

namespace hoardex {

namespace {
qint64 readMillis(BinaryReader &reader)
{
    const double ms = reader.readDouble();
    if (!(ms >= -format::kMaxDateTimeMs && ms <= format::kMaxDateTimeMs))
        throw HoardexRangeError(QStringLiteral("RangeError: DateTime is outside valid range: %1").arg(ms));
    return qint64(ms);
}

// Qt can hold UTC either as its own time spec or as the UTC time zone (which is what a
// date-time made with QTimeZone::utc() carries); both are UTC to the stored flag.
bool isUtc(const QDateTime &dt)
{
    return dt.timeSpec() == Qt::UTC || (dt.timeSpec() == Qt::TimeZone && dt.timeZone() == QTimeZone::utc());
}
} // namespace

bool DateTimeWithTimezoneAdapter::accepts(const HoardexValue &v) const
{
    return v.kind() == HoardexValue::Kind::DateTime || v.kind() == HoardexValue::Kind::DateTimeWithoutTZ;
}

HoardexValue DateTimeWithTimezoneAdapter::readValue(BinaryReader &reader) const
{
    const qint64 ms = readMillis(reader);
    const bool utc = reader.readBool();
    // Qt::UTC, not the UTC time zone: only that spec reads as UTC everywhere else in Qt.
    return HoardexValue(utc ? QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC) : QDateTime::fromMSecsSinceEpoch(ms));
}

void DateTimeWithTimezoneAdapter::writeValue(BinaryWriter &writer, const HoardexValue &value) const
{
    const QDateTime dt = value.toDateTime();
    writer.writeInt(dt.toMSecsSinceEpoch());
    writer.writeBool(isUtc(dt));
}

bool DateTimeAdapter::accepts(const HoardexValue &v) const
{
    return v.kind() == HoardexValue::Kind::DateTimeWithoutTZ;
}

HoardexValue DateTimeAdapter::readValue(BinaryReader &reader) const
{
    return HoardexValue(DateTimeWithoutTZ{QDateTime::fromMSecsSinceEpoch(readMillis(reader))});
}

void DateTimeAdapter::writeValue(BinaryWriter &writer, const HoardexValue &value) const
{
    writer.writeInt(value.toDateTimeWithoutTZ().value.toMSecsSinceEpoch());
}

bool BigIntAdapter::accepts(const HoardexValue &v) const
{
    return v.kind() == HoardexValue::Kind::BigInt;
}

HoardexValue BigIntAdapter::readValue(BinaryReader &reader) const
{
    const int n = reader.readByte();
    const QString text = reader.readString(n);
    auto parsed = BigInt::parse(text);
    if (!parsed)
        throw HoardexFormatError(QStringLiteral("FormatException: Could not parse BigInt \"%1\"").arg(text));
    return HoardexValue(*parsed);
}

void BigIntAdapter::writeValue(BinaryWriter &writer, const HoardexValue &value) const
{
    const QString text = value.toBigInt().decimal;
    if (text.size() > format::kMaxBigIntChars)
        throw HoardexArgumentError(
            QStringLiteral("BigInt values are limited to 255 characters of decimal text, got %1.").arg(text.size()));
    writer.writeByte(int(text.size()));
    writer.writeString(text, false);
}

} // namespace hoardex
