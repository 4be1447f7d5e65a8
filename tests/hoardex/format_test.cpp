#include "hoardex/binary/binary_reader.h"
#include "hoardex/binary/binary_writer.h"
#include "hoardex/crypto/crc32.h"
#include "hoardex/hoardex.h"
#include "hoardex/hoardex_error.h"
#include "hoardex/object/hoardex_list.h"
#include "hoardex/object/hoardex_object.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

using namespace hoardex;
using orvanta::test::run;

namespace {

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

QByteArray bytesOf(const QByteArrayView &view)
{
    return QByteArray(view.data(), view.size());
}

// Little-endian bytes of a double, for fixtures whose doubles are not round numbers.
QByteArray le(double d)
{
    QByteArray out(8, Qt::Uninitialized);
    std::memcpy(out.data(), &d, 8);  // the test machines are little-endian
    return out;
}

struct Item : HoardexObject
{
    int n = 0;
};

class ItemAdapter : public TypeAdapter<Item>
{
public:
    int typeId() const override { return 10; }
    std::shared_ptr<Item> read(BinaryReader &r) const override
    {
        auto item = std::make_shared<Item>();
        item->n = int(r.readByte());
        return item;
    }
    void write(BinaryWriter &w, const Item &v) const override { w.writeByte(v.n); }
};

class FormatTest : public ::testing::Test
{
protected:
    QByteArray encode(const HoardexValue &value)
    {
        BinaryWriterImpl w(engine);
        w.write(value);
        return bytesOf(w.toBytes());
    }
    HoardexValue decode(const QByteArray &bytes, qint64 *left = nullptr)
    {
        BinaryReaderImpl r(bytes, engine);
        HoardexValue v = r.read();
        if (left)
            *left = r.availableBytes();
        return v;
    }
    QByteArray frameBytes(const Frame &frame, qint64 *length = nullptr)
    {
        BinaryWriterImpl w(engine);
        const qint64 n = w.writeFrame(frame, nullptr);
        if (length)
            *length = n;
        return bytesOf(w.toBytes());
    }

    HoardexImpl engine;
};

struct ValueCase
{
    const char *name;
    HoardexValue value;
    const char *bytes;
};

} // namespace

TEST_F(FormatTest, EachValueTagHasItsExactBytesAndReadsBack)
{
    ValueMap map;
    map.insert(HoardexValue("k"), HoardexValue(true));
    map.insert(HoardexValue(2), HoardexValue());
    const ValueCase cases[] = {
        {"null", HoardexValue(), "00"},
        {"int", HoardexValue(5), "01 0000000000001440"},
        {"negative int", HoardexValue(qint64(-2)), "01 00000000000000C0"},
        {"double", HoardexValue(1.5), "02 000000000000F83F"},
        {"true", HoardexValue(true), "03 01"},
        {"false", HoardexValue(false), "03 00"},
        {"text", HoardexValue(QStringLiteral("h\u00e9")), "04 03000000 68C3A9"},
        {"empty text", HoardexValue(QString("")), "04 00000000"},
        {"bytes", HoardexValue(hex("0102FF")), "05 03000000 0102FF"},
        {"int list", HoardexValue(IntList{1, -2}), "06 02000000 000000000000F03F 00000000000000C0"},
        {"double list", HoardexValue(DoubleList{0.5}), "07 01000000 000000000000E03F"},
        {"bool list", HoardexValue(BoolList{true, false, true}), "08 03000000 010001"},
        {"text list", HoardexValue(QStringList{"a", ""}), "09 02000000 01000000 61 00000000"},
        {"any list", HoardexValue(ValueList{{HoardexValue(1), HoardexValue("x"), HoardexValue()}}),
         "0A 03000000 01 000000000000F03F 04 01000000 78 00"},
        // Declared as a list of any values, so tag 10 although it holds only integers.
        {"any list of ints", HoardexValue(ValueList{{HoardexValue(1)}}), "0A 01000000 01 000000000000F03F"},
        {"map", HoardexValue(map), "0B 02000000 04 01000000 6B 03 01 01 0000000000000040 00"},
    };
    for (const ValueCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(encode(c.value).toHex(' '), hex(c.bytes).toHex(' '));
        qint64 left = -1;
        EXPECT_TRUE(decode(hex(c.bytes), &left) == c.value);
        EXPECT_EQ(left, 0);
    }
}

TEST_F(FormatTest, MapKeepsItsEntryOrder)
{
    ValueMap map;
    for (const char *k : {"zeta", "alpha", "mid"})
        map.insert(HoardexValue(k), HoardexValue(QString::fromLatin1(k).size()));
    const ValueMap back = decode(encode(HoardexValue(map))).toMap();
    ASSERT_EQ(back.size(), 3);
    EXPECT_EQ(back.entries[0].first.toString(), "zeta");
    EXPECT_EQ(back.entries[1].first.toString(), "alpha");
    EXPECT_EQ(back.entries[2].first.toString(), "mid");
}

TEST_F(FormatTest, TextListHoldingNullIsWrittenAsAnyList)
{
    const QStringList withNull{QStringLiteral("a"), QString()};
    const QByteArray bytes = encode(HoardexValue(withNull));
    EXPECT_EQ(bytes.toHex(' '), hex("0A 02000000 04 01000000 61 00").toHex(' '));
    const HoardexValue back = decode(bytes);
    ASSERT_EQ(back.kind(), HoardexValue::Kind::List);
    EXPECT_TRUE(back == HoardexValue(ValueList{{HoardexValue("a"), HoardexValue()}}));
}

TEST_F(FormatTest, IntegersTravelAsDoubles)
{
    const qint64 big = (qint64(1) << 53) + 1;
    EXPECT_EQ(decode(encode(HoardexValue(IntList{big}))).toIntList(), IntList{qint64(1) << 53});
    // Reading truncates toward zero.
    EXPECT_EQ(decode(hex("01") + le(-2.7)).toInt(), -2);
    EXPECT_EQ(decode(hex("06 02000000") + le(2.9) + le(-0.5)).toIntList(), (IntList{2, 0}));
}

TEST_F(FormatTest, RecordListPayload)
{
    // Reading: the box name one byte per character, then the keys in key encoding.
    const HoardexValue read = decode(hex("0C 02000000 05 6974656D73 00 01000000 01 01 62"));
    auto stored = std::dynamic_pointer_cast<HoardexListImpl>(read.toHoardexList());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->boxName(), "items");
    EXPECT_EQ(stored->keys(), (std::vector<HoardexKey>{HoardexKey(1), HoardexKey("b")}));

    // Writing: the keys of the objects the list holds.
    orvanta::test::TempDir dir;
    engine.init(dir.path());
    engine.registerAdapter(std::make_shared<ItemAdapter>());
    auto box = run(engine.openBox<Item>(QStringLiteral("items")));
    auto a = std::make_shared<Item>();
    auto b = std::make_shared<Item>();
    run(box->put(HoardexKey(1), a));
    run(box->put(HoardexKey("b"), b));
    auto list = HoardexListImpl::create(engine, QStringLiteral("items"));
    list->add(b);
    list->add(a);
    EXPECT_EQ(encode(HoardexValue(std::shared_ptr<HoardexList>(list))).toHex(' '),
              hex("0C 02000000 05 6974656D73 01 01 62 00 01000000").toHex(' '));
    run(box->close());
}

TEST_F(FormatTest, FramesHaveTheirExactBytes)
{
    struct FrameCase
    {
        const char *name;
        FramePtr frame;
        const char *bytes;
    };
    const FrameCase cases[] = {
        {"deletion of 1", Frame::deletion(HoardexKey(1)), "0D000000 00 01000000 9C94FAAF"},
        {"\"a\" -> true", Frame::make(HoardexKey("a"), HoardexValue(true)), "0D000000 01 01 61 03 01 6E7FA587"},
        {"7 -> 5", Frame::make(HoardexKey(7), HoardexValue(5)),
         "16000000 00 07000000 01 0000000000001440 0EABBE75"},
    };
    QByteArray file;
    for (const FrameCase &c : cases) {
        SCOPED_TRACE(c.name);
        qint64 length = 0;
        const QByteArray bytes = frameBytes(*c.frame, &length);
        EXPECT_EQ(bytes.toHex(' '), hex(c.bytes).toHex(' '));
        EXPECT_EQ(length, bytes.size());
        file += bytes;
    }

    // The three back to back read back in order, with their lengths and offsets.
    BinaryReaderImpl r(file, engine);
    qint64 offset = 0;
    for (const FrameCase &c : cases) {
        SCOPED_TRACE(c.name);
        FramePtr f = r.readFrame(nullptr, offset);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->key, c.frame->key);
        EXPECT_EQ(f->deleted, c.frame->deleted);
        EXPECT_TRUE(f->value() == c.frame->value());
        EXPECT_EQ(f->length, hex(c.bytes).size());
        EXPECT_EQ(f->offset, offset);
        offset += f->length;
        EXPECT_EQ(r.usedBytes(), offset);
    }
    EXPECT_EQ(r.availableBytes(), 0);
    EXPECT_FALSE(r.readFrame(nullptr, offset));
}

TEST_F(FormatTest, KeysAtTheLimitsOfTheFormat)
{
    const QString text255(255, QLatin1Char('k'));
    const QString euro85 = QString(85, QChar(0x20AC));  // 85 x 3 UTF-8 bytes = 255
    struct KeyCase
    {
        HoardexKey key;
        QByteArray bytes;
    };
    const KeyCase cases[] = {
        {HoardexKey(0), hex("00 00000000")},
        {HoardexKey(qint64(4294967295LL)), hex("00 FFFFFFFF")},
        {HoardexKey(QString("")), hex("01 00")},
        {HoardexKey(text255), hex("01 FF") + text255.toUtf8()},
        {HoardexKey(euro85), hex("01 FF") + euro85.toUtf8()},
    };
    for (const KeyCase &c : cases) {
        SCOPED_TRACE(c.key.toText().left(8).toStdString());
        BinaryWriterImpl w(engine);
        w.writeKey(c.key);
        EXPECT_EQ(bytesOf(w.toBytes()), c.bytes);
        BinaryReaderImpl r(c.bytes, engine);
        EXPECT_EQ(r.readKey(), c.key);

        // And inside a whole frame.
        const QByteArray frame = frameBytes(*Frame::make(c.key, HoardexValue(1)));
        BinaryReaderImpl fr(frame, engine);
        FramePtr f = fr.readFrame(nullptr, 0);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->key, c.key);
    }
}

TEST_F(FormatTest, KeysTheFormatCannotHoldAreRefused)
{
    const HoardexKey refused[] = {
        HoardexKey(-1),
        HoardexKey(qint64(4294967296LL)),
        HoardexKey(QString(256, QLatin1Char('k'))),
        HoardexKey(QString(86, QChar(0x20AC))),  // 86 characters but 258 UTF-8 bytes
    };
    for (const HoardexKey &key : refused) {
        SCOPED_TRACE(key.toText().left(8).toStdString());
        BinaryWriterImpl w(engine);
        EXPECT_THROW(w.writeKey(key), HoardexArgumentError);
        EXPECT_THROW(w.writeFrame(*Frame::make(key, HoardexValue(1)), nullptr), HoardexArgumentError);
        EXPECT_THROW(checkKeyStorable(key), HoardexArgumentError);
    }
}

TEST_F(FormatTest, ReadsPastTheAvailableBytesFail)
{
    const char *truncated[] = {
        "",                          // no tag
        "01 00000000000014",         // double one byte short
        "03",                        // bool without its byte
        "04 05000000 6162",          // text shorter than its count
        "05 FFFFFFFF 00",            // byte array with a huge count
        "06 02000000 000000000000F03F",  // second element missing
        "08 FFFFFFFF",               // bool list count beyond the buffer
        "09 01000000 03000000 61",   // text list element short
        "0A 02000000 00",            // any-list element missing
        "0B 01000000 00",            // map value missing
        "0C 01000000 05 6974",       // record list box name short
        "0C 01000000 01 61 00 0100", // record list key short
    };
    for (const char *bytes : truncated) {
        SCOPED_TRACE(bytes);
        try {
            decode(hex(bytes));
            ADD_FAILURE() << "no error";
        } catch (const HoardexRangeError &e) {
            EXPECT_EQ(e.text(), "Not enough bytes available.");
        }
    }
}

TEST_F(FormatTest, UnknownKeyKindsAndTypeIdsFailWithTheirMessages)
{
    try {
        BinaryReaderImpl r(hex("02 01000000"), engine);
        r.readKey();
        ADD_FAILURE() << "no error";
    } catch (const HoardexError &e) {
        EXPECT_EQ(e.message(), "Unsupported key type. Frame might be corrupted.");
    }
    // Also inside a record list.
    EXPECT_THROW(decode(hex("0C 01000000 01 61 07 01000000")), HoardexError);

    for (int tag : {13, 15, 19, 31, 42, 255}) {
        SCOPED_TRACE(tag);
        try {
            decode(QByteArray(1, char(tag)) + hex("00000000"));
            ADD_FAILURE() << "no error";
        } catch (const HoardexError &e) {
            EXPECT_EQ(e.message(),
                      QStringLiteral("Cannot read, unknown typeId: %1. Did you forget to register an adapter?").arg(tag));
        }
    }
}

TEST_F(FormatTest, InvalidUtf8IsAFormatError)
{
    const char *badTexts[] = {"C328", "C0AF", "EDA080", "F8888080", "E282"};
    for (const char *bad : badTexts) {
        SCOPED_TRACE(bad);
        const QByteArray utf8 = hex(bad);
        const QByteArray count = hex("00000000");
        QByteArray n = count;
        n[0] = char(utf8.size());
        EXPECT_THROW(decode(hex("04") + n + utf8), HoardexFormatError);                        // text
        EXPECT_THROW(decode(hex("09 01000000") + n + utf8), HoardexFormatError);              // text list
        QByteArray key = hex("01") + QByteArray(1, char(utf8.size())) + utf8;
        BinaryReaderImpl r(key, engine);
        EXPECT_THROW(r.readKey(), HoardexFormatError);                                        // text key
    }
}

TEST_F(FormatTest, DamagedFramesGiveNoFrameAtTheirStart)
{
    const QByteArray first = frameBytes(*Frame::make(HoardexKey("a"), HoardexValue(true)));
    const QByteArray second = frameBytes(*Frame::make(HoardexKey(7), HoardexValue(QStringLiteral("seven"))));
    const QByteArray file = first + second;

    auto framesIn = [&](const QByteArray &bytes, qint64 *stoppedAt) {
        BinaryReaderImpl r(bytes, engine);
        int count = 0;
        *stoppedAt = -1;
        while (r.availableBytes() > 0) {
            const qint64 offset = r.usedBytes();
            if (!r.readFrame(nullptr, offset)) {
                *stoppedAt = offset;
                break;
            }
            ++count;
        }
        return count;
    };

    // A file that ends inside the second frame.
    for (qsizetype cut = first.size() + 1; cut < file.size(); ++cut) {
        qint64 stop = 0;
        ASSERT_EQ(framesIn(file.left(cut), &stop), 1) << "cut at " << cut;
        ASSERT_EQ(stop, first.size());
    }
    // Any single flipped bit in the second frame.
    for (qsizetype i = first.size(); i < file.size(); ++i) {
        for (int bit = 0; bit < 8; ++bit) {
            QByteArray damaged = file;
            damaged[i] = char(damaged[i] ^ (1 << bit));
            qint64 stop = 0;
            ASSERT_EQ(framesIn(damaged, &stop), 1) << "byte " << i << " bit " << bit;
            ASSERT_EQ(stop, first.size());
        }
    }
    // A length field below the smallest frame.
    qint64 stop = 0;
    EXPECT_EQ(framesIn(first + hex("07000000 00000000"), &stop), 1);
    EXPECT_EQ(stop, first.size());
}

TEST_F(FormatTest, AValueCannotReadIntoItsCrc)
{
    // A text claiming 4 bytes where only its frame's CRC follows; the CRC itself is valid.
    QByteArray body = hex("00 01000000 04 04000000");
    QByteArray frame = hex("00000000") + body;
    const quint32 length = quint32(frame.size() + 4);
    std::memcpy(frame.data(), &length, 4);
    const quint32 crc = Crc32::compute(frame.constData(), frame.size());
    frame.append(reinterpret_cast<const char *>(&crc), 4);
    frame += hex("0D000000 00 01000000 9C94FAAF");  // a following frame it must not reach either

    BinaryReaderImpl r(frame, engine);
    try {
        r.readFrame(nullptr, 0);
        ADD_FAILURE() << "no error";
    } catch (const HoardexRangeError &e) {
        EXPECT_EQ(e.text(), "Not enough bytes available.");
    }
}

TEST_F(FormatTest, WritingAnUnregisteredTypeFails)
{
    struct Unregistered : HoardexStorable
    {
    };
    BinaryWriterImpl w(engine);
    try {
        w.write(HoardexValue(std::make_shared<Unregistered>()));
        ADD_FAILURE() << "no error";
    } catch (const HoardexError &e) {
        EXPECT_TRUE(e.message().startsWith("Cannot write, unknown type: ")) << e.text().toStdString();
        EXPECT_TRUE(e.message().endsWith(". Did you forget to register an adapter?"));
    }
}

TEST_F(FormatTest, RecordTypesUseTheirIdPlus32AsTag)
{
    EXPECT_FALSE(engine.isAdapterRegistered(10));
    engine.registerAdapter(std::make_shared<ItemAdapter>());
    EXPECT_TRUE(engine.isAdapterRegistered(10));
    auto item = std::make_shared<Item>();
    item->n = 9;
    const QByteArray bytes = encode(HoardexValue(item));
    EXPECT_EQ(bytes.toHex(' '), hex("2A 09").toHex(' '));
    EXPECT_EQ(decode(bytes).as<Item>()->n, 9);
    // Nested in a list, as records inside other values are.
    EXPECT_EQ(encode(HoardexValue(ValueList{{HoardexValue(item)}})).toHex(' '), hex("0A 01000000 2A 09").toHex(' '));
}

namespace {
struct Base : HoardexStorable
{
};
struct Derived : Base
{
};
template<typename T, int Id>
class TaggingAdapter : public TypeAdapter<T>
{
public:
    int typeId() const override { return Id; }
    std::shared_ptr<T> read(BinaryReader &) const override { return std::make_shared<T>(); }
    void write(BinaryWriter &, const T &) const override {}
};
class UniversalAdapter : public TaggingAdapter<HoardexStorable, 5>
{
};
} // namespace

TEST_F(FormatTest, RegistryErrorsAndAdapterLookup)
{
    auto messageOf = [](const std::function<void()> &fn) {
        try {
            fn();
        } catch (const HoardexError &e) {
            return e.message();
        }
        return QStringLiteral("no error");
    };
    EXPECT_EQ(messageOf([&] { engine.registerAdapter(std::make_shared<TaggingAdapter<Base, 224>>()); }),
              "TypeId 224 not allowed.");
    EXPECT_EQ(messageOf([&] { engine.registerAdapter(std::make_shared<TaggingAdapter<Base, -1>>()); }),
              "TypeId -1 not allowed.");
    EXPECT_EQ(messageOf([&] { engine.isAdapterRegistered(-1); }), "TypeId -1 not allowed.");
    EXPECT_EQ(messageOf([&] { engine.isAdapterRegistered(224); }), "TypeId 224 not allowed.");

    engine.registerAdapter(std::make_shared<TaggingAdapter<Base, 10>>());
    EXPECT_EQ(messageOf([&] { engine.registerAdapter(std::make_shared<ItemAdapter>()); }),
              "There is already a TypeAdapter for typeId 10.");
    engine.registerAdapter(std::make_shared<TaggingAdapter<Base, 223>>());  // the top id fits: tag 255
    EXPECT_TRUE(engine.isAdapterRegistered(223));

    // A derived value without its own adapter goes to the first adapter of a base type...
    EXPECT_EQ(encode(HoardexValue(std::make_shared<Derived>())), hex("2A"));
    // ...until its own adapter is registered, which then matches exactly.
    engine.registerAdapter(std::make_shared<TaggingAdapter<Derived, 20>>());
    EXPECT_EQ(encode(HoardexValue(std::make_shared<Derived>())), hex("34"));
    EXPECT_EQ(encode(HoardexValue(std::make_shared<Base>())), hex("2A"));

    // An adapter for every stored record is allowed (with a warning) and catches the rest only.
    engine.registerAdapter(std::make_shared<UniversalAdapter>());
    EXPECT_EQ(encode(HoardexValue(std::make_shared<Item>())), hex("25"));
    EXPECT_EQ(encode(HoardexValue(std::make_shared<Derived>())), hex("34"));
}

TEST_F(FormatTest, DeepNestingIsRefusedWithoutExhaustingTheStack)
{
    QByteArray nested;
    for (int i = 0; i < 100000; ++i)
        nested += hex("0A 01000000");
    nested += hex("00");
    EXPECT_THROW(decode(nested), HoardexFormatError);

    // Realistic nesting is fine.
    QByteArray shallow;
    for (int i = 0; i < 50; ++i)
        shallow += hex("0B 01000000 00");
    shallow += hex("00");
    EXPECT_EQ(decode(shallow).kind(), HoardexValue::Kind::Map);
}

TEST_F(FormatTest, LargeBatchesGrowTheBufferIntact)
{
    QByteArray big(10000, Qt::Uninitialized);
    for (int i = 0; i < big.size(); ++i)
        big[i] = char(i * 31);
    BinaryWriterImpl w(engine);
    qint64 total = 0;
    for (int k = 0; k < 20; ++k)
        total += w.writeFrame(*Frame::make(HoardexKey(k), HoardexValue(big)), nullptr);
    ASSERT_EQ(total, w.size());

    const QByteArray file(w.toBytes().data(), w.size());
    BinaryReaderImpl r(file, engine);
    for (int k = 0; k < 20; ++k) {
        FramePtr f = r.readFrame(nullptr, r.usedBytes());
        ASSERT_TRUE(f) << k;
        EXPECT_EQ(f->key, HoardexKey(k));
        EXPECT_EQ(f->value().toBytes(), big);
    }
}

TEST_F(FormatTest, FrameTextFormAndEquality)
{
    const QByteArray file = frameBytes(*Frame::make(HoardexKey(7), HoardexValue(5)))
                            + frameBytes(*Frame::deletion(HoardexKey("a")));
    BinaryReaderImpl r(file, engine);
    FramePtr value = r.readFrame(nullptr, 0);
    FramePtr deletion = r.readFrame(nullptr, 22);
    ASSERT_TRUE(value && deletion);
    EXPECT_EQ(value->toString(), "Frame(key: 7, value: 5, length: 22, offset: 0)");
    EXPECT_EQ(deletion->toString(), "Frame.deleted(key: a, length: 11)");

    Frame moved = *value;
    moved.offset = 999;
    EXPECT_TRUE(moved == *value);  // the offset is not compared
    Frame unwritten = *Frame::make(HoardexKey(7), HoardexValue(5));
    EXPECT_FALSE(unwritten == *value);  // the length is
    EXPECT_EQ(unwritten.offset, -1);
}
