// Values read lazily: opening a box still refuses every file an eager read refused, with the
// same error, and a value built on first use equals what an eager read of the file gives.
#include "hoardex/binary/binary_reader.h"
#include "hoardex/binary/binary_writer.h"
#include "hoardex/crypto/crc32.h"
#include "hoardex/crypto/hoardex_aes_cipher.h"
#include "hoardex/hoardex.h"
#include "hoardex/object/hoardex_list.h"
#include "hoardex/object/hoardex_object.h"
#include "support/test_support.h"

#include <QFile>
#include <QtEndian>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>

using namespace hoardex;
using orvanta::test::run;

namespace {

struct Note : HoardexObject
{
    QString text;
    HoardexValue extra;
};

// A count, then full values: walks its payload without building it.
class NoteAdapter : public TypeAdapter<Note>
{
public:
    int typeId() const override { return 3; }
    std::shared_ptr<Note> read(BinaryReader &r) const override
    {
        auto note = std::make_shared<Note>();
        r.readByte();
        note->text = r.read().toString();
        note->extra = r.read();
        return note;
    }
    void write(BinaryWriter &w, const Note &v) const override
    {
        w.writeByte(2);
        w.write(v.text);
        w.write(v.extra);
    }
    void skipValue(BinaryReader &r) const override
    {
        r.readByte();
        r.skipValue();
        r.skipValue();
    }
};

// One byte; checked at open by the default walk, which builds and drops the value.
struct Flag : HoardexStorable
{
    int n = 0;
};
class FlagAdapter : public TypeAdapter<Flag>
{
public:
    int typeId() const override { return 4; }
    std::shared_ptr<Flag> read(BinaryReader &r) const override
    {
        auto f = std::make_shared<Flag>();
        f->n = r.readByte();
        if (f->n > 100)
            throw HoardexError(QStringLiteral("flag out of range"));
        return f;
    }
    void write(BinaryWriter &w, const Flag &v) const override { w.writeByte(v.n); }
};

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

QByteArray le32(quint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

template<typename F>
std::string errorOf(F &&f)
{
    try {
        f();
    } catch (const HoardexException &e) {
        return e.text().toStdString();
    }
    return "<no error>";
}

class LazyValuesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine.init(dir.path());
        engine.registerAdapter(std::make_shared<NoteAdapter>());
        engine.registerAdapter(std::make_shared<FlagAdapter>());
    }

    QByteArray encode(const HoardexValue &v)
    {
        BinaryWriterImpl w(engine);
        w.write(v);
        const QByteArrayView view = w.toBytes();
        return QByteArray(view.data(), view.size());
    }

    // A frame under integer key 1 whose value region holds exactly `valueBytes` (encrypted
    // when a cipher is given), with a valid CRC: whatever is wrong lies behind the CRC.
    static QByteArray frameOf(const QByteArray &valueBytes, HoardexCipher *cipher)
    {
        QByteArray body = le32(0) + hex("00 01000000");
        if (cipher) {
            QByteArray out(valueBytes.size() + 32, '\0');
            const int n = cipher->encrypt(reinterpret_cast<const uint8_t *>(valueBytes.constData()),
                                          int(valueBytes.size()), reinterpret_cast<uint8_t *>(out.data()), 0);
            body += out.left(n);
        } else {
            body += valueBytes;
        }
        qToLittleEndian(quint32(body.size() + 4), body.data());
        return body + le32(Crc32::compute(body.constData(), body.size(), cipher ? cipher->calculateKeyCrc() : 0));
    }

    void writeFile(const QString &box, const QByteArray &bytes)
    {
        QFile f(dir.file(box + QStringLiteral(".hoardex")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // What reading the whole file eagerly raises, or "<no error>".
    std::string eagerError(const QByteArray &file, HoardexCipher *cipher)
    {
        return errorOf([&] {
            BinaryReaderImpl r(file, engine);
            while (r.availableBytes() > 0)
                if (!r.readFrame(cipher, r.usedBytes()))
                    throw HoardexError(QStringLiteral("Wrong checksum in hoardex file. Box may be corrupted."));
        });
    }

    // Key -> value as an eager read of the whole file leaves them.
    std::map<qint64, HoardexValue> eagerValues(const QString &box, HoardexCipher *cipher)
    {
        QFile f(dir.file(box + QStringLiteral(".hoardex")));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray file = f.readAll();
        std::map<qint64, HoardexValue> out;
        BinaryReaderImpl r(file, engine);
        while (r.availableBytes() > 0) {
            FramePtr frame = r.readFrame(cipher, r.usedBytes());
            if (frame->deleted)
                out.erase(frame->key.toInt());
            else
                out[frame->key.toInt()] = frame->value();
        }
        return out;
    }

    // Equal as stored: records and record lists compare by their contents, not identity.
    bool same(const HoardexValue &a, const HoardexValue &b)
    {
        using K = HoardexValue::Kind;
        if (a.kind() != b.kind())
            return false;
        switch (a.kind()) {
        case K::Object:
        case K::HoardexList: {
            if (a.kind() == K::Object)
                return encode(a) == encode(b);
            auto x = std::dynamic_pointer_cast<HoardexListImpl>(a.toHoardexList());
            auto y = std::dynamic_pointer_cast<HoardexListImpl>(b.toHoardexList());
            return x->boxName() == y->boxName() && x->keys() == y->keys();
        }
        case K::List: {
            const auto &x = a.toList().items, &y = b.toList().items;
            if (x.size() != y.size())
                return false;
            for (size_t i = 0; i < x.size(); ++i)
                if (!same(x[i], y[i]))
                    return false;
            return true;
        }
        case K::Map: {
            const auto &x = a.toMap().entries, &y = b.toMap().entries;
            if (x.size() != y.size())
                return false;
            for (size_t i = 0; i < x.size(); ++i)
                if (!same(x[i].first, y[i].first) || !same(x[i].second, y[i].second))
                    return false;
            return true;
        }
        default: return a == b;
        }
    }

    orvanta::test::TempDir dir;
    HoardexImpl engine;
    std::shared_ptr<HoardexAesCipher> cipher = std::make_shared<HoardexAesCipher>(QByteArray(32, '\x5a'));
};

HoardexValue randomValue(std::mt19937 &rng, int depth)
{
    auto text = [&rng]() -> QString {
        switch (rng() % 3) {
        case 0: return QString();
        case 1: return QStringLiteral("name %1").arg(rng() % 1000);
        default: return QStringLiteral("রোগী %1 ।").arg(rng() % 1000);
        }
    };
    const int kinds = depth > 2 ? 15 : 18;
    switch (rng() % kinds) {
    case 0: return {};
    case 1: return HoardexValue(qint64(rng() % 2000000) - 1000000);
    case 2: return HoardexValue(double(rng() % 100000) / 7.0);
    case 3: return HoardexValue(rng() % 2 == 0);
    case 4: return HoardexValue(text());
    case 5: return HoardexValue(QByteArray::number(rng()));
    case 6: return HoardexValue(IntList{qint64(rng() % 9), -qint64(rng() % 99), qint64(1) << 40});
    case 7: return HoardexValue(DoubleList{0.5, -double(rng() % 1000)});
    case 8: return HoardexValue(BoolList{true, false, rng() % 2 == 0});
    case 9: return HoardexValue(QStringList{text(), text()});
    case 10: return HoardexValue(QDateTime::fromMSecsSinceEpoch(qint64(rng()) * 1000, Qt::UTC));
    case 11: return HoardexValue(QDateTime::fromMSecsSinceEpoch(qint64(rng()) * 1000, Qt::LocalTime));
    case 12: return HoardexValue(DateTimeWithoutTZ{QDateTime::fromMSecsSinceEpoch(qint64(rng()) * 1000)});
    case 13: return HoardexValue(*BigInt::parse(QStringLiteral("-%1%2").arg(rng()).arg(rng())));
    case 14: {
        auto flag = std::make_shared<Flag>();
        flag->n = int(rng() % 100);
        return HoardexValue(flag);
    }
    case 15: {
        ValueList list;
        for (int i = 0, n = int(rng() % 4); i < n; ++i)
            list.items.push_back(randomValue(rng, depth + 1));
        return HoardexValue(std::move(list));
    }
    case 16: {
        ValueMap map;
        for (int i = 0, n = int(rng() % 4); i < n; ++i)
            map.insert(i % 2 ? HoardexValue(QStringLiteral("k%1").arg(i)) : HoardexValue(i), randomValue(rng, depth + 1));
        return HoardexValue(std::move(map));
    }
    default: {
        auto note = std::make_shared<Note>();
        note->text = text();
        note->extra = randomValue(rng, depth + 1);
        return HoardexValue(note);
    }
    }
}

} // namespace

TEST_F(LazyValuesTest, TheOpenFailsWhereAnEagerReadFailsWithTheSameError)
{
    struct Case
    {
        const char *name;
        QByteArray value;  // behind a valid CRC
        bool encrypted;
        const char *error;
    };
    const char *unknown = "HoardexError: Cannot read, unknown typeId: 40. Did you forget to register an adapter?";
    const Case cases[] = {
        {"unregistered tag", hex("28 00"), false, unknown},
        {"unregistered tag in a map", hex("0B 01000000 04 01000000 61 28"), false, unknown},
        {"unregistered tag in a list of a record", hex("23 02 04 00000000 0A 01000000 28"), false, unknown},
        {"unregistered tag, encrypted", hex("0A 02000000 00 28"), true, unknown},
        {"invalid UTF-8 deep in a list", hex("0A 01000000 04 02000000 C328"), false, "FormatException: Invalid UTF-8 byte"},
        {"a text running past its frame", hex("04 10000000 61"), false, "Not enough bytes available."},
        {"a key kind in a record list", hex("0C 01000000 01 62 07 00"), false,
         "HoardexError: Unsupported key type. Frame might be corrupted."},
        {"an adapter's own refusal", hex("24 C8"), false, "HoardexError: flag out of range"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        HoardexCipher *ciph = c.encrypted ? cipher.get() : nullptr;
        const QByteArray file = frameOf(encode(HoardexValue(QStringLiteral("intact"))), ciph) + frameOf(c.value, ciph);
        writeFile(QStringLiteral("bad"), file);
        EXPECT_EQ(eagerError(file, ciph), c.error);
        // Crash recovery on: the frame is intact, so nothing may be cut to make the open pass.
        EXPECT_EQ(errorOf([&] { run(engine.openBox<HoardexValue>(QStringLiteral("bad"), c.encrypted ? cipher : nullptr)); }),
                  c.error);
        EXPECT_FALSE(engine.isBoxOpen(QStringLiteral("bad")));
        EXPECT_EQ(QFile(dir.file(QStringLiteral("bad.hoardex"))).size(), file.size());
    }
}

TEST_F(LazyValuesTest, AnEncryptedBoxRefusesBadPaddingAndTheWrongKey)
{
    // The value 1 encodes to 9 bytes: one block ending in seven 7s. Flipping the low bit of
    // the IV's last byte turns the last 7 into 6, so the padding no longer matches.
    QByteArray bad = frameOf(encode(HoardexValue(1)), cipher.get());
    bad[9 + 15] = char(bad[9 + 15] ^ 0x01);
    const qsizetype body = bad.size() - 4;
    qToLittleEndian(Crc32::compute(bad.constData(), body, cipher->calculateKeyCrc()), bad.data() + body);
    writeFile(QStringLiteral("padding"), bad);
    EXPECT_EQ(errorOf([&] { run(engine.openBox<HoardexValue>(QStringLiteral("padding"), cipher, false)); }),
              "Invalid or corrupted pad block");

    {
        auto box = run(engine.openBox<HoardexValue>(QStringLiteral("secret"), cipher, false));
        run(box->put(1, HoardexValue(QStringLiteral("x"))));
        run(box->close());
    }
    auto other = std::make_shared<HoardexAesCipher>(QByteArray(32, '\x01'));
    EXPECT_EQ(errorOf([&] { run(engine.openBox<HoardexValue>(QStringLiteral("secret"), other, false)); }),
              "HoardexError: Wrong checksum in hoardex file. Box may be corrupted.");
    auto box = run(engine.openBox<HoardexValue>(QStringLiteral("secret"), cipher, false));
    EXPECT_EQ(box->get(1).toString(), "x");
    run(box->close());
}

TEST_F(LazyValuesTest, LazilyBuiltValuesEqualEagerlyDecodedOnes)
{
    for (const bool encrypted : {false, true}) {
        SCOPED_TRACE(encrypted ? "encrypted" : "plain");
        const QString name = encrypted ? QStringLiteral("kinds_aes") : QStringLiteral("kinds");
        auto c = encrypted ? cipher : nullptr;
        std::mt19937 rng(encrypted ? 5 : 4);
        {
            auto box = run(engine.openBox<HoardexValue>(name, c, !encrypted));
            for (int batch = 0; batch < 20; ++batch) {
                std::vector<std::pair<HoardexKey, HoardexValue>> entries;
                for (int i = 0; i < 50; ++i)
                    entries.emplace_back(HoardexKey(qint64(rng() % 700)), randomValue(rng, 0));
                run(box->putAllValues(std::move(entries)));
                run(box->remove(HoardexKey(qint64(rng() % 700))));
            }
            // A record list naming this box, read back unresolved.
            auto list = HoardexListImpl::create(engine, name);
            run(box->put(1000, HoardexValue(std::shared_ptr<HoardexList>(list))));
            run(box->close());
        }
        const auto eager = eagerValues(name, c.get());
        auto box = run(engine.openBox<HoardexValue>(name, c, !encrypted));
        ASSERT_EQ(size_t(box->length()), eager.size());
        for (const auto &[key, value] : eager) {
            EXPECT_FALSE(box->keystore().find(key)->isBuilt()) << key;
            const HoardexValue lazy = box->get(key);
            EXPECT_TRUE(same(lazy, value)) << key << ": " << describe(lazy).toStdString();
            // Built once and kept: a record read twice is the same object, attached here.
            if (lazy.kind() == HoardexValue::Kind::Object) {
                EXPECT_EQ(box->get(key).toObject(), lazy.toObject());
                if (auto note = std::dynamic_pointer_cast<Note>(lazy.toObject())) {
                    EXPECT_EQ(note->box().get(), box.get());
                    EXPECT_EQ(note->key(), HoardexKey(key));
                }
            }
        }
        run(box->close());
    }
}

TEST_F(LazyValuesTest, IterationBuildsAsItGoesAndOverwritesLeaveNothingToBuild)
{
    {
        auto box = run(engine.openBox<Note>(QStringLiteral("notes")));
        for (int i = 0; i < 5; ++i) {
            auto note = std::make_shared<Note>();
            note->text = QStringLiteral("n%1").arg(i);
            run(box->put(i, note));
        }
        run(box->close());
    }
    auto box = run(engine.openBox<Note>(QStringLiteral("notes")));
    auto it = box->iterator();
    ASSERT_TRUE(it.moveNext());
    EXPECT_EQ(std::static_pointer_cast<Note>(it.value()->value().toObject())->text, "n0");
    EXPECT_TRUE(box->keystore().find(0)->isBuilt());
    EXPECT_FALSE(box->keystore().find(1)->isBuilt());

    // An overwrite displaces the unbuilt frame: it is never built, and the new object is attached.
    auto fresh = std::make_shared<Note>();
    fresh->text = QStringLiteral("new");
    run(box->put(1, fresh));
    EXPECT_EQ(box->get(1).get(), fresh.get());
    EXPECT_EQ(fresh->key(), HoardexKey(1));

    const auto all = box->values();
    ASSERT_EQ(all.size(), 5u);
    EXPECT_EQ(all[4]->text, "n4");
    EXPECT_EQ(all[4]->key(), HoardexKey(4));
    run(box->close());
}
