#include "hoardex/binary/binary_reader.h"
#include "hoardex/binary/binary_writer.h"
#include "hoardex/hoardex.h"
#include "hoardex/hoardex_error.h"
#include "support/test_support.h"

#include <QTimeZone>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

using namespace hoardex;
using orvanta::test::run;

namespace {

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

QByteArray le(double d)
{
    QByteArray out(8, Qt::Uninitialized);
    std::memcpy(out.data(), &d, 8);
    return out;
}

class BuiltinAdaptersTest : public ::testing::Test
{
protected:
    QByteArray encode(const HoardexValue &value)
    {
        BinaryWriterImpl w(engine);
        w.write(value);
        return QByteArray(w.toBytes().data(), w.size());
    }
    HoardexValue decode(const QByteArray &bytes)
    {
        BinaryReaderImpl r(bytes, engine);
        HoardexValue v = r.read();
        EXPECT_EQ(r.availableBytes(), 0);
        return v;
    }
    HoardexImpl engine;
};

constexpr qint64 kMs = 1700000000123;  // 2023-11-14T22:13:20.123Z

} // namespace

TEST_F(BuiltinAdaptersTest, UtcDateTimeKeepsItsFlagThroughRereads)
{
    const QDateTime utc = QDateTime::fromMSecsSinceEpoch(kMs, QTimeZone::utc());
    const QByteArray bytes = encode(HoardexValue(utc));
    EXPECT_EQ(bytes.toHex(' '), QByteArray(hex("12") + le(double(kMs)) + hex("01")).toHex(' '));

    const QDateTime back = decode(bytes).toDateTime();
    EXPECT_EQ(back.toMSecsSinceEpoch(), kMs);
    EXPECT_EQ(back.timeSpec(), Qt::UTC);
    // Saving a record again must not turn a UTC date-time into local time.
    EXPECT_EQ(encode(HoardexValue(back)).toHex(' '), bytes.toHex(' '));
    EXPECT_EQ(encode(HoardexValue(utc.toUTC())).toHex(' '), bytes.toHex(' '));
    EXPECT_EQ(encode(HoardexValue(QDateTime::currentDateTimeUtc())).right(1), hex("01"));
}

TEST_F(BuiltinAdaptersTest, LocalDateTimeReadsBackLocal)
{
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(kMs);
    ASSERT_EQ(local.timeSpec(), Qt::LocalTime);
    const QByteArray bytes = encode(HoardexValue(local));
    EXPECT_EQ(bytes.toHex(' '), QByteArray(hex("12") + le(double(kMs)) + hex("00")).toHex(' '));

    const QDateTime back = decode(bytes).toDateTime();
    EXPECT_EQ(back.timeSpec(), Qt::LocalTime);
    EXPECT_EQ(back.toMSecsSinceEpoch(), kMs);
    EXPECT_TRUE(decode(bytes) == HoardexValue(local));
}

TEST_F(BuiltinAdaptersTest, SubMillisecondPartsAreDropped)
{
    // Stored milliseconds with a fraction read back at the whole millisecond, toward zero.
    EXPECT_EQ(decode(hex("12") + le(1000.7) + hex("01")).toDateTime().toMSecsSinceEpoch(), 1000);
    EXPECT_EQ(decode(hex("12") + le(-1000.7) + hex("01")).toDateTime().toMSecsSinceEpoch(), -1000);
    EXPECT_EQ(decode(hex("10") + le(2000.9)).toDateTimeWithoutTZ().value.toMSecsSinceEpoch(), 2000);
}

TEST_F(BuiltinAdaptersTest, OlderEncodingStaysOlder)
{
    const QByteArray bytes = hex("10") + le(double(kMs));
    const HoardexValue back = decode(bytes);
    ASSERT_EQ(back.kind(), HoardexValue::Kind::DateTimeWithoutTZ);
    EXPECT_EQ(back.toDateTimeWithoutTZ().value.timeSpec(), Qt::LocalTime);
    EXPECT_EQ(back.toDateTime().toMSecsSinceEpoch(), kMs);
    EXPECT_EQ(encode(back), bytes);
}

TEST_F(BuiltinAdaptersTest, MillisecondsOutsideTheDateRangeAreRangeErrors)
{
    const double limit = 8640000000000000.0;
    for (double ms : {limit, -limit}) {
        SCOPED_TRACE(ms);
        EXPECT_EQ(decode(hex("12") + le(ms) + hex("01")).toDateTime().toMSecsSinceEpoch(), qint64(ms));
        EXPECT_EQ(decode(hex("10") + le(ms)).toDateTime().toMSecsSinceEpoch(), qint64(ms));
    }
    for (double ms : {limit + 1, -limit - 1, 1e300, std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(ms);
        EXPECT_THROW(decode(hex("12") + le(ms) + hex("01")), HoardexRangeError);
        EXPECT_THROW(decode(hex("10") + le(ms)), HoardexRangeError);
    }
}

TEST_F(BuiltinAdaptersTest, BigIntIsItsDecimalTextWithACount)
{
    const QString digits = QStringLiteral("-12345678901234567890");
    const BigInt value = *BigInt::parse(digits);
    const QByteArray bytes = encode(HoardexValue(value));
    EXPECT_EQ(bytes.toHex(' '), QByteArray(hex("11 15") + digits.toLatin1()).toHex(' '));
    EXPECT_TRUE(decode(bytes) == HoardexValue(value));

    EXPECT_EQ(encode(HoardexValue(*BigInt::parse("0"))), hex("11 01 30"));
    EXPECT_EQ(decode(hex("11 02 2D30")).toBigInt().decimal, "0");

    const BigInt longest{QString(255, QLatin1Char('9'))};
    EXPECT_TRUE(decode(encode(HoardexValue(longest))) == HoardexValue(longest));
    const BigInt tooLong{QStringLiteral("-") + QString(255, QLatin1Char('9'))};
    EXPECT_THROW(encode(HoardexValue(tooLong)), HoardexArgumentError);

    EXPECT_THROW(decode(hex("11 03 313261")), HoardexFormatError);  // "12a"
    EXPECT_THROW(decode(hex("11 00")), HoardexFormatError);
    EXPECT_THROW(decode(hex("11 05 3132")), HoardexRangeError);     // count beyond the bytes
}

TEST_F(BuiltinAdaptersTest, EngineRegistersTheBuiltInsUnderTheirOwnIds)
{
    for (int tag : {16, 17, 18})
        EXPECT_NE(engine.findAdapterForTypeId(tag), nullptr) << tag;
    // They sit below the record range: no user id is taken.
    for (int id = 0; id <= 223; ++id)
        ASSERT_FALSE(engine.isAdapterRegistered(id)) << id;
}

TEST_F(BuiltinAdaptersTest, DateTimesSurviveABoxReopen)
{
    orvanta::test::TempDir dir;
    engine.init(dir.path());
    const QDateTime utc = QDateTime::fromMSecsSinceEpoch(kMs, QTimeZone::utc());
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(kMs + 1);
    auto box = run(engine.openBox<QDateTime>(QStringLiteral("times")));
    run(box->put(HoardexKey("utc"), utc));
    run(box->put(HoardexKey("local"), local));
    run(box->close());

    auto again = run(engine.openBox<QDateTime>(QStringLiteral("times")));
    const QDateTime u = again->get(QStringLiteral("utc")).value();
    const QDateTime l = again->get(QStringLiteral("local")).value();
    EXPECT_EQ(u.toMSecsSinceEpoch(), kMs);
    EXPECT_EQ(u.offsetFromUtc(), 0);
    EXPECT_EQ(encode(HoardexValue(u)).right(1), hex("01"));
    EXPECT_EQ(l.timeSpec(), Qt::LocalTime);
    EXPECT_EQ(l.toMSecsSinceEpoch(), kMs + 1);
    run(again->close());
}
