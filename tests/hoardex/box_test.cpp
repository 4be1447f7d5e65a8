// Boxes: names, opening, reads and writes through the keystore, transactions committed or
// undone by their file write, auto-increment keys, compaction, clear, close and delete.
#include "hoardex/backend/vm/storage_backend_vm.h"
#include "hoardex/crypto/hoardex_aes_cipher.h"
#include "hoardex/hoardex.h"
#include "support/test_support.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace hoardex;
using orvanta::test::run;

namespace {

class BoxTest : public ::testing::Test
{
protected:
    void SetUp() override { engine.init(dir.path()); }
    QString boxPath(const QString &name) const { return dir.file(name + QStringLiteral(".hoardex")); }
    qint64 fileSize(const QString &name) const { return QFileInfo(boxPath(name)).size(); }

    template<typename F>
    static QString errorOf(F &&f)
    {
        try {
            f();
        } catch (const HoardexException &e) {
            return e.text();
        }
        return QStringLiteral("<no error>");
    }

    orvanta::test::TempDir dir;
    HoardexImpl engine;
};

std::vector<HoardexKey> keysOf(const BoxBaseImpl &box)
{
    return box.keyList();
}

} // namespace

TEST_F(BoxTest, NamesAreCaseInsensitiveAndOneOpenIsShared)
{
    auto a = run(engine.openBox<QString>(QStringLiteral("Patients")));
    auto b = run(engine.openBox<QString>(QStringLiteral("patients")));
    EXPECT_EQ(a.get(), b.get());
    EXPECT_TRUE(engine.isBoxOpen(QStringLiteral("PATIENTS")));
    EXPECT_TRUE(QFile::exists(boxPath(QStringLiteral("patients"))));
    EXPECT_TRUE(QFile::exists(dir.file(QStringLiteral("patients.lock"))));

    // Two opens started together read the file once and share the box. While the first is
    // still reading (an empty file can be read before the call returns), the box is not found.
    auto t1 = engine.openBox<QString>(QStringLiteral("Shared"));
    if (!t1.isReady()) {
        EXPECT_EQ(errorOf([&] { engine.box<QString>(QStringLiteral("shared")); }),
                  QStringLiteral("HoardexError: Box not found. Did you forget to call Hoardex.openBox()?"));
        EXPECT_FALSE(engine.isBoxOpen(QStringLiteral("shared")));
    }
    auto t2 = engine.openBox<QString>(QStringLiteral("shared"));
    auto s1 = run(std::move(t1));
    auto s2 = run(std::move(t2));
    EXPECT_EQ(s1.get(), s2.get());
}

TEST_F(BoxTest, AnotherRecordTypeIsRefusedAndTheBoxStaysOpen)
{
    run(engine.openBox<QString>(QStringLiteral("notes")));
    const QString expected =
        QStringLiteral("HoardexError: The box \"notes\" is already open and of type Box<QString>.");
    EXPECT_EQ(errorOf([&] { engine.box<qint64>(QStringLiteral("Notes")); }), expected);
    EXPECT_EQ(errorOf([&] { run(engine.openBox<qint64>(QStringLiteral("notes"))); }), expected);
    EXPECT_TRUE(engine.isBoxOpen(QStringLiteral("notes")));
}

TEST_F(BoxTest, UnsafeBoxNamesAreRefusedBeforeTouchingFiles)
{
    for (const QString &name : {QStringLiteral("../escape"), QStringLiteral("a/b"), QStringLiteral(""),
                                QStringLiteral("with space"), QStringLiteral("dot.name"), QString(201, QLatin1Char('a')),
                                QStringLiteral("পেশেন্ট")}) {
        EXPECT_TRUE(errorOf([&] { run(engine.openBox<QString>(name)); }).startsWith(QStringLiteral("HoardexError: Invalid box name")))
            << name.toStdString();
    }
    EXPECT_NO_THROW(run(engine.openBox<QString>(QString(200, QLatin1Char('a')))));
    EXPECT_NO_THROW(run(engine.openBox<QString>(QStringLiteral("prescriptions_user_42-x"))));
    QDir d(dir.path());
    EXPECT_FALSE(d.exists(QStringLiteral("../escape.hoardex")));
}

TEST_F(BoxTest, WritesAreVisibleAtOnceAndKeysKeepTheirOrder)
{
    auto box = run(engine.openBox<HoardexValue>(QStringLiteral("order")));
    auto pending = box->put(HoardexKey(10), HoardexValue(QStringLiteral("ten")));
    EXPECT_EQ(box->get(10).toString(), QStringLiteral("ten"));  // before the write completed
    run(std::move(pending));
    run(box->put(HoardexKey(2), HoardexValue(2)));
    run(box->put(HoardexKey(QStringLiteral("a")), HoardexValue(3)));
    run(box->put(HoardexKey(QStringLiteral("B")), HoardexValue(4)));
    const std::vector<HoardexKey> expected{HoardexKey(2), HoardexKey(10), HoardexKey(QStringLiteral("B")),
                                           HoardexKey(QStringLiteral("a"))};
    EXPECT_EQ(keysOf(*box), expected);
    EXPECT_EQ(box->keyAt(1), HoardexKey(10));
    EXPECT_THROW(box->keyAt(4), HoardexRangeError);
    EXPECT_EQ(box->get(99, HoardexValue(QStringLiteral("dflt"))).toString(), QStringLiteral("dflt"));

    // A value of another type fails when it is handed out.
    auto typed = run(engine.openBox<QString>(QStringLiteral("typed")));
    run(typed->put(HoardexKey(1), HoardexValue(5)));
    EXPECT_THROW(typed->get(1), HoardexTypeError);
}

TEST_F(BoxTest, KeysAtTheFormatLimits)
{
    auto box = run(engine.openBox<qint64>(QStringLiteral("limits")));
    const QString key255(255, QLatin1Char('k'));
    run(box->put(HoardexKey(0), 1));
    run(box->put(HoardexKey(qint64(4294967295LL)), 2));
    run(box->put(HoardexKey(key255), 3));
    const qint64 size = fileSize(QStringLiteral("limits"));

    // Keys the format cannot hold are refused before anything is applied.
    for (const HoardexKey &bad : {HoardexKey(-1), HoardexKey(qint64(4294967296LL)),
                                  HoardexKey(QString(256, QLatin1Char('k'))),
                                  HoardexKey(QString(128, QChar(0x09A0)))}) {
        std::vector<std::pair<HoardexKey, qint64>> batch{{HoardexKey(7), 7}, {bad, 8}};
        EXPECT_THROW(run(box->putAll(batch)), HoardexArgumentError);
        EXPECT_FALSE(box->containsKey(7));
    }
    EXPECT_EQ(fileSize(QStringLiteral("limits")), size);

    run(box->close());
    auto again = run(engine.openBox<qint64>(QStringLiteral("limits")));
    EXPECT_EQ(again->get(0).value(), 1);
    EXPECT_EQ(again->get(qint64(4294967295LL)).value(), 2);
    EXPECT_EQ(again->get(key255).value(), 3);
}

TEST_F(BoxTest, UnencodableValueFailsThePutAndLeavesBoxAndFileUnchanged)
{
    struct Unregistered : HoardexStorable {};
    auto box = run(engine.openBox<HoardexValue>(QStringLiteral("plain")));
    run(box->put(HoardexKey(1), HoardexValue(QStringLiteral("old"))));
    const qint64 size = fileSize(QStringLiteral("plain"));
    const QString error = errorOf([&] {
        run(box->put(HoardexKey(1), HoardexValue(std::make_shared<Unregistered>())));
    });
    EXPECT_TRUE(error.startsWith(QStringLiteral("HoardexError: Cannot write, unknown type: "))) << error.toStdString();
    EXPECT_TRUE(error.endsWith(QStringLiteral(". Did you forget to register an adapter?")));
    EXPECT_EQ(box->get(1).toString(), QStringLiteral("old"));
    EXPECT_EQ(fileSize(QStringLiteral("plain")), size);
}

TEST_F(BoxTest, FailedWritesAreUndoneInCallOrder)
{
    struct Case
    {
        std::deque<bool> outcomes;
        QString expected;  // empty: the key is absent
    };
    const Case cases[] = {
        {{false, true}, QStringLiteral("b")},
        {{true, false}, QStringLiteral("a")},
        {{false, false}, QStringLiteral("o")},
    };
    int n = 0;
    for (const Case &c : cases) {
        const QString name = QStringLiteral("undo%1").arg(n++);
        auto box = run(engine.openBox<QString>(name));
        run(box->put(HoardexKey(1), QStringLiteral("o")));
        box->backend().injectWriteOutcomesForTest(c.outcomes);
        auto first = box->put(HoardexKey(1), QStringLiteral("a"));
        auto second = box->put(HoardexKey(1), QStringLiteral("b"));
        EXPECT_EQ(box->get(1).value(), QStringLiteral("b"));
        EXPECT_EQ(errorOf([&] { run(std::move(first)); }).isEmpty(), false);
        try { run(std::move(second)); } catch (const HoardexException &) {}
        EXPECT_EQ(box->get(1).value(), c.expected) << name.toStdString();
        EXPECT_EQ(box->keystore().pendingTransactions(), 0);
        run(box->close());
        auto reopened = run(engine.openBox<QString>(name));
        EXPECT_EQ(reopened->get(1).value(), c.expected) << "on disk, " << name.toStdString();
    }

    // A new key put and then deleted, both pending: the failed put leaves it absent and the delete goes ahead.
    auto box = run(engine.openBox<QString>(QStringLiteral("undo_new")));
    box->backend().injectWriteOutcomesForTest({false, true});
    auto put = box->put(HoardexKey(5), QStringLiteral("x"));
    auto del = box->remove(HoardexKey(5));
    EXPECT_THROW(run(std::move(put)), HoardexFileError);
    EXPECT_NO_THROW(run(std::move(del)));
    EXPECT_FALSE(box->containsKey(5));
}

TEST_F(BoxTest, EmptyBatchesWriteNothing)
{
    auto box = run(engine.openBox<QString>(QStringLiteral("empty")));
    run(box->remove(HoardexKey(3)));
    run(box->putAll(std::vector<std::pair<HoardexKey, QString>>{}));
    run(box->deleteAll({HoardexKey(1), HoardexKey(2)}));
    EXPECT_EQ(fileSize(QStringLiteral("empty")), 0);
}

TEST_F(BoxTest, AutoIncrementFollowsIntegerKeys)
{
    auto box = run(engine.openBox<QString>(QStringLiteral("auto")));
    EXPECT_EQ(run(box->add(QStringLiteral("first"))), 0);
    run(box->put(HoardexKey(41), QStringLiteral("x")));
    EXPECT_EQ(run(box->add(QStringLiteral("y"))), 42);
    run(box->remove(HoardexKey(42)));
    EXPECT_EQ(run(box->add(QStringLiteral("z"))), 43);
    EXPECT_EQ(run(box->clear()), 3);
    EXPECT_EQ(run(box->add(QStringLiteral("again"))), 0);

    run(box->put(HoardexKey(9), QStringLiteral("nine")));
    run(box->remove(HoardexKey(9)));
    run(box->close());
    auto reopened = run(engine.openBox<QString>(QStringLiteral("auto")));
    EXPECT_EQ(run(reopened->add(QStringLiteral("ten"))), 10);
}

TEST_F(BoxTest, CompactionStartsOnlyWhenEnoughIsDead)
{
    auto fill = [&](const QString &name, int live, int dead) {
        auto box = run(engine.openBox<qint64>(name));
        std::vector<std::pair<HoardexKey, qint64>> all;
        for (int i = 0; i < live; ++i)
            all.emplace_back(HoardexKey(i), i);
        run(box->putAll(all));
        for (int i = 0; i < dead - 1; ++i)  // each overwrite kills one frame, one at a time
            run(box->put(HoardexKey(i % live), -i));
        return box;
    };
    // 60 dead entries never compact.
    auto sixty = fill(QStringLiteral("c60"), 100, 61);
    EXPECT_EQ(sixty->keystore().deletedEntries(), 60);
    // The 61st dead entry compacts with 406 live entries, not with 407.
    auto yes = fill(QStringLiteral("c406"), 406, 61);
    auto no = fill(QStringLiteral("c407"), 407, 61);
    EXPECT_EQ(yes->keystore().deletedEntries(), 60);
    EXPECT_EQ(no->keystore().deletedEntries(), 60);
    run(yes->put(HoardexKey(0), 1000));
    run(no->put(HoardexKey(0), 1000));
    EXPECT_EQ(yes->keystore().deletedEntries(), 0);
    EXPECT_EQ(no->keystore().deletedEntries(), 61);
}

TEST_F(BoxTest, CompactionKeepsExactlyTheLiveFramesInOrder)
{
    auto box = run(engine.openBox<QString>(QStringLiteral("compact")));
    for (int round = 0; round < 3; ++round)
        for (int k = 0; k < 20; ++k)
            run(box->put(HoardexKey(k), QStringLiteral("v%1-%2").arg(round).arg(k)));
    run(box->deleteAll({HoardexKey(3), HoardexKey(4)}));
    run(box->compact());
    EXPECT_EQ(box->keystore().deletedEntries(), 0);

    qint64 expectedOffset = 0;
    for (const FramePtr &f : box->keystore().frames()) {
        EXPECT_EQ(f->offset, expectedOffset);
        expectedOffset += f->length;
    }
    EXPECT_EQ(fileSize(QStringLiteral("compact")), expectedOffset);
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("compact.hoardexc"))));

    run(box->put(HoardexKey(100), QStringLiteral("after")));
    run(box->close());
    auto reopened = run(engine.openBox<QString>(QStringLiteral("compact")));
    EXPECT_EQ(reopened->length(), 19);
    EXPECT_EQ(reopened->get(5).value(), QStringLiteral("v2-5"));
    EXPECT_FALSE(reopened->containsKey(3));
    EXPECT_EQ(reopened->get(100).value(), QStringLiteral("after"));
    EXPECT_EQ(reopened->keystore().deletedEntries(), 0);
}

TEST_F(BoxTest, CompactionAfterAFailedOverwriteKeepsTheRestoredValue)
{
    auto box = run(engine.openBox<qint64>(QStringLiteral("race")));
    std::vector<std::pair<HoardexKey, qint64>> all;
    for (int i = 0; i < 400; ++i)
        all.emplace_back(HoardexKey(i), i);
    run(box->putAll(all));
    for (int i = 0; i < 60; ++i)
        run(box->put(HoardexKey(i), i));
    ASSERT_EQ(box->keystore().deletedEntries(), 60);

    // The first write commits and asks for a compaction; the second, queued before it, fails.
    box->backend().injectWriteOutcomesForTest({true, false});
    auto first = box->put(HoardexKey(1), 1001);
    auto second = box->put(HoardexKey(399), 999);
    run(std::move(first));
    EXPECT_THROW(run(std::move(second)), HoardexFileError);
    EXPECT_EQ(box->keystore().deletedEntries(), 0);
    EXPECT_EQ(box->get(399).value(), 399);
    run(box->close());
    auto reopened = run(engine.openBox<qint64>(QStringLiteral("race")));
    EXPECT_EQ(reopened->length(), 400);
    EXPECT_EQ(reopened->get(399).value(), 399);
    EXPECT_EQ(reopened->get(1).value(), 1001);
}

TEST_F(BoxTest, AFailedCompactionCanRunAgainLater)
{
    auto box = run(engine.openBox<qint64>(QStringLiteral("retry")));
    run(box->put(HoardexKey(0), 0));
    for (int i = 0; i < 60; ++i)
        run(box->put(HoardexKey(0), i));
    // A folder where the compaction file must go makes the compaction fail.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("retry.hoardexc")));
    EXPECT_ANY_THROW(run(box->put(HoardexKey(0), 61)));
    EXPECT_EQ(box->get(0).value(), 61);  // the write itself stays committed
    ASSERT_TRUE(QDir(dir.path()).rmdir(QStringLiteral("retry.hoardexc")));
    run(box->put(HoardexKey(0), 62));
    EXPECT_EQ(box->keystore().deletedEntries(), 0);
    EXPECT_EQ(fileSize(QStringLiteral("retry")), box->keystore().get(HoardexKey(0))->length);
}

TEST_F(BoxTest, ClearCloseAndDelete)
{
    auto box = run(engine.openBox<QString>(QStringLiteral("life")));
    for (int i = 0; i < 5; ++i)
        run(box->put(HoardexKey(i), QStringLiteral("x")));
    EXPECT_EQ(run(box->clear()), 5);
    EXPECT_EQ(fileSize(QStringLiteral("life")), 0);
    run(box->put(HoardexKey(1), QStringLiteral("one")));
    EXPECT_EQ(box->keystore().get(HoardexKey(1))->offset, 0);

    run(box->close());
    run(box->close());  // a second close completes at once
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("life.lock"))));
    const QString closed = QStringLiteral("HoardexError: Box has already been closed.");
    EXPECT_EQ(errorOf([&] { box->get(1); }), closed);
    EXPECT_EQ(errorOf([&] { run(box->put(HoardexKey(2), QStringLiteral("two"))); }), closed);
    ASSERT_EQ(box->toMap().size(), 1u);
    EXPECT_EQ(box->toMap().front().second.value(), QStringLiteral("one"));
    EXPECT_FALSE(engine.isBoxOpen(QStringLiteral("life")));

    auto again = run(engine.openBox<QString>(QStringLiteral("life")));
    EXPECT_NE(again.get(), box.get());
    EXPECT_TRUE(run(engine.boxExists(QStringLiteral("LIFE"))));
    run(engine.deleteBoxFromDisk(QStringLiteral("life")));
    EXPECT_FALSE(engine.isBoxOpen(QStringLiteral("life")));
    EXPECT_FALSE(run(engine.boxExists(QStringLiteral("life"))));

    // Existence counts a lone lock file; deleting a box that is not open removes all three files.
    QFile(dir.file(QStringLiteral("ghost.lock"))).open(QIODevice::WriteOnly);
    EXPECT_TRUE(run(engine.boxExists(QStringLiteral("ghost"))));
    run(engine.deleteBoxFromDisk(QStringLiteral("ghost")));
    EXPECT_FALSE(run(engine.boxExists(QStringLiteral("ghost"))));
}

TEST_F(BoxTest, EngineWithoutHomeFolderRefusesToOpen)
{
    HoardexImpl bare;
    try {
        run(bare.openBox<QString>(QStringLiteral("x")));
        FAIL();
    } catch (const HoardexError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("You need to initialize Hoardex or provide a path to store the box."));
    }
    // The name is free again after a failed open.
    EXPECT_FALSE(bare.isBoxOpen(QStringLiteral("x")));
}

TEST_F(BoxTest, SecondOpenerIsRefusedTheLockAndSharesTheFailure)
{
    auto box = run(engine.openBox<QString>(QStringLiteral("locked")));
    HoardexImpl other;
    other.init(dir.path());
    auto t1 = other.openBox<QString>(QStringLiteral("locked"));
    auto t2 = other.openBox<QString>(QStringLiteral("LOCKED"));
    const QString e1 = errorOf([&] { run(std::move(t1)); });
    const QString e2 = errorOf([&] { run(std::move(t2)); });
    EXPECT_TRUE(e1.contains(QStringLiteral("lock failed"))) << e1.toStdString();
    EXPECT_EQ(e1, e2);
    EXPECT_FALSE(other.isBoxOpen(QStringLiteral("locked")));
    EXPECT_TRUE(QFile::exists(dir.file(QStringLiteral("locked.lock"))));  // still the holder's

    run(box->put(HoardexKey(1), QStringLiteral("kept")));
    run(box->close());
    auto now = run(other.openBox<QString>(QStringLiteral("locked")));
    EXPECT_EQ(now->get(1).value(), QStringLiteral("kept"));
}

namespace {

// Map keys are shared between records on replay: every record must still read back its own
// keys, short or long, ASCII or not, plain and encrypted.
TEST_F(BoxTest, MapsWithRepeatedKeysReplayIntact)
{
    const QString longKey(100, QLatin1Char('k'));
    auto recordOf = [&](int i) {
        ValueMap m;
        m.insert(QStringLiteral("id"), QString::number(i));
        m.insert(QStringLiteral("রোগী"), i);
        m.insert(longKey, i * 2);
        ValueMap inner;
        inner.insert(QStringLiteral("id"), i + 1000);
        m.insert(QStringLiteral("nested"), inner);
        return m;
    };
    for (bool encrypted : {false, true}) {
        const QString name = encrypted ? QStringLiteral("maps-aes") : QStringLiteral("maps");
        auto cipher = encrypted ? std::make_shared<HoardexAesCipher>(QByteArray(32, 'x')) : nullptr;
        {
            auto box = run(engine.openBox<ValueMap>(name, cipher));
            for (int i = 0; i < 50; ++i)
                run(box->put(i, recordOf(i)));
            run(box->close());
        }
        auto box = run(engine.openBox<ValueMap>(name, cipher));
        ASSERT_EQ(box->length(), 50);
        for (int i = 0; i < 50; ++i)
            EXPECT_EQ(box->get(i).value(), recordOf(i)) << name.toStdString() << " record " << i;
    }
}

} // namespace
