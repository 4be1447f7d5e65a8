#include "services/database/safe_hoardex.h"

#include "hoardex/binary/binary_reader.h"
#include "hoardex/binary/binary_writer.h"
#include "hoardex/crypto/hoardex_aes_cipher.h"
#include "hoardex/object/hoardex_object.h"
#include "hoardex/registry/type_adapter.h"
#include "services/config/key_derivation.h"
#include "services/database/store_cipher.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QtEndian>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace orvanta;
using orvanta::test::run;
using orvanta::test::TempDir;
using hoardex::HoardexValue;

namespace {

std::shared_ptr<hoardex::HoardexAesCipher> cipherOf(char fill)
{
    return std::make_shared<hoardex::HoardexAesCipher>(QByteArray(32, fill));
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Files in the folder whose names contain `mark`.
QStringList filesWith(const QString &dir, const QString &mark)
{
    return QDir(dir).entryList({QStringLiteral("*%1*").arg(mark)}, QDir::Files, QDir::Name);
}

class SafeHoardexTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine.init(dir.path());
        freshOpener();
    }
    // A new opener (nothing healed yet) over `over`, the engine's home being the store folder.
    void freshOpener(hoardex::HoardexImpl &over)
    {
        opener = std::make_unique<SafeHoardex>(SafeHoardex::Deps{over, std::nullopt});
    }
    void freshOpener() { freshOpener(engine); }

    // Writes n text values "v0".."v<n-1>" under keys "k0".. into a box and closes it.
    void seed(const QString &name, int n, std::shared_ptr<hoardex::HoardexCipher> cipher = nullptr)
    {
        auto box = run(engine.openBox<QString>(name, cipher));
        for (int i = 0; i < n; ++i)
            run(box->put(QStringLiteral("k%1").arg(i), QStringLiteral("v%1").arg(i)));
        run(box->close());
    }

    QString boxPath(const QString &name) const { return dir.file(name + QStringLiteral(".hoardex")); }

    // Byte offset where frame `index` (0-based) starts.
    qint64 frameStart(const QByteArray &bytes, int index) const
    {
        qint64 at = 0;
        for (int i = 0; i < index; ++i)
            at += qFromLittleEndian<quint32>(bytes.constData() + at);
        return at;
    }

    TempDir dir;
    hoardex::HoardexImpl engine;
    std::unique_ptr<SafeHoardex> opener;
};

TEST_F(SafeHoardexTest, OpenBoxIsHandedBackWithoutTouchingFiles)
{
    auto first = run(opener->open<QString>(QStringLiteral("notes")));
    run(first->put(QStringLiteral("a"), QStringLiteral("b")));
    // A key the file was not written with would fail the probe, but the open box wins.
    auto again = run(opener->open<QString>(QStringLiteral("notes"), cipherOf(7)));
    EXPECT_EQ(first.get(), again.get());
    EXPECT_TRUE(opener->healed().isEmpty());
    EXPECT_TRUE(filesWith(dir.path(), QStringLiteral("locked-")).isEmpty());
}

TEST_F(SafeHoardexTest, BoxUnderAnotherKeyIsMovedAsideAndReopenedEmpty)
{
    seed(QStringLiteral("patients"), 3, cipherOf(1));
    const QByteArray original = readAll(boxPath(QStringLiteral("patients")));

    auto box = run(opener->open<QString>(QStringLiteral("patients"), cipherOf(2)));
    EXPECT_TRUE(box->isEmpty());

    const QStringList kept = filesWith(dir.path(), QStringLiteral("patients.locked-"));
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(readAll(dir.file(kept.first())), original);
    const auto healed = opener->healed();
    ASSERT_EQ(healed.size(), 1);
    EXPECT_EQ(healed[0].boxName, QStringLiteral("patients"));
    EXPECT_EQ(healed[0].reason, SafeHoardex::kReasonKeyMismatch);
    EXPECT_EQ(healed[0].sizeBytes, original.size());
    EXPECT_EQ(healed[0].preservedPath, dir.file(kept.first()));

    // The new box works under the new key, and a second heal of the same box in this run
    // keeps its copy but adds no second entry.
    run(box->put(QStringLiteral("x"), QStringLiteral("y")));
    run(box->close());
    run(engine.deleteBoxFromDisk(QStringLiteral("patients")));
    seed(QStringLiteral("patients"), 1, cipherOf(3));
    auto again = run(opener->open<QString>(QStringLiteral("patients"), cipherOf(2)));
    EXPECT_TRUE(again->isEmpty());
    EXPECT_EQ(opener->healed().size(), 1);
    EXPECT_EQ(filesWith(dir.path(), QStringLiteral("patients.locked-")).size(), 2);
}

// Boxes written before the value key was derived from the master key (the master key was the
// AES key) read as before and are written again under the derived key, deletions and all.
TEST_F(SafeHoardexTest, BoxesUnderTheMasterKeyItselfMoveToTheDerivedKey)
{
    const QByteArray master(32, '\x4d');
    const auto asBefore = std::make_shared<hoardex::HoardexAesCipher>(master);
    const QString name = QStringLiteral("patients_user_7");
    seed(name, 4, asBefore);
    {
        auto box = run(engine.openBox<QString>(name, asBefore));
        run(box->remove(QStringLiteral("k1")));
        run(box->close());
    }
    EXPECT_TRUE(opener->keyOpensFirstFrame(name, StoreCipher(master)));

    auto box = run(opener->open<QString>(name, std::make_shared<StoreCipher>(master)));
    EXPECT_EQ(box->length(), 3);
    EXPECT_EQ(box->get(QStringLiteral("k0")), QStringLiteral("v0"));
    EXPECT_FALSE(box->get(QStringLiteral("k1")).has_value());
    run(box->put(QStringLiteral("k9"), QStringLiteral("v9")));
    run(box->close());
    EXPECT_TRUE(opener->healed().isEmpty());
    EXPECT_TRUE(filesWith(dir.path(), QStringLiteral("locked-")).isEmpty());
    EXPECT_TRUE(filesWith(dir.path(), QStringLiteral(".lock")).isEmpty());
    EXPECT_TRUE(opener->keyOpensFirstFrame(name, hoardex::HoardexAesCipher(valueEncryptionKey(master))));
    EXPECT_FALSE(opener->keyOpensFirstFrame(name, hoardex::HoardexAesCipher(master)))
        << "the master key itself encrypts nothing any more";

    hoardex::HoardexImpl restarted;
    restarted.init(dir.path());
    freshOpener(restarted);
    auto reopened = run(opener->open<QString>(name, std::make_shared<StoreCipher>(master)));
    EXPECT_EQ(reopened->length(), 4);
    EXPECT_EQ(reopened->get(QStringLiteral("k9")), QStringLiteral("v9"));
    run(reopened->close());

    // A damaged frame: the frames before it move, and the whole old file is kept first.
    seed(QStringLiteral("notes_user_7"), 3, asBefore);
    QByteArray bytes = readAll(boxPath(QStringLiteral("notes_user_7")));
    const qint64 third = frameStart(bytes, 2);
    bytes[third + 6] = char(bytes[third + 6] ^ 0x5a);
    writeAll(boxPath(QStringLiteral("notes_user_7")), bytes);
    auto damaged = run(opener->open<QString>(QStringLiteral("notes_user_7"), std::make_shared<StoreCipher>(master)));
    EXPECT_EQ(damaged->length(), 2);
    const QStringList copies = filesWith(dir.path(), QStringLiteral("notes_user_7.corrupt-"));
    ASSERT_FALSE(copies.isEmpty());
    EXPECT_EQ(readAll(dir.file(copies.first())), bytes);
    ASSERT_EQ(opener->healed().size(), 1);
    EXPECT_EQ(opener->healed()[0].reason, SafeHoardex::kReasonDamagedKept);
    run(damaged->close());
    freshOpener();
}

TEST_F(SafeHoardexTest, FirstFrameProbeEdges)
{
    struct Case
    {
        const char *what;
        QByteArray bytes;
        bool healed;
    };
    QByteArray lengthSeven(8, '\0');
    qToLittleEndian<quint32>(7, lengthSeven.data());
    QByteArray tooLong(8, '\0');
    qToLittleEndian<quint32>(9, tooLong.data());
    // A file shorter than one frame header is not probed; it fails the open and heals the
    // same way, so only the probe's own verdicts are checked here.
    const Case cases[] = {
        {"8 bytes with length 7", lengthSeven, true},
        {"length beyond the file", tooLong, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        freshOpener();
        const QString name = QStringLiteral("probe");
        writeAll(boxPath(name), c.bytes);
        std::shared_ptr<hoardex::Box<QString>> box;
        try {
            box = run(opener->open<QString>(name, cipherOf(5)));
        } catch (const std::exception &e) {
            ADD_FAILURE() << e.what();
            continue;
        }
        EXPECT_TRUE(box->isEmpty());
        const bool wasHealed
            = !opener->healed().isEmpty() && opener->healed()[0].reason == SafeHoardex::kReasonKeyMismatch;
        EXPECT_EQ(wasHealed, c.healed);
        run(box->close());
        run(engine.deleteBoxFromDisk(name));
    }
}

// A damaged middle frame: the original is copied aside first, the box keeps every frame
// before the damage, and the event is listed. Plain and encrypted boxes alike.
TEST_F(SafeHoardexTest, DamagedFrameKeepsEveryRecordBeforeItAndACopy)
{
    for (bool encrypted : {false, true}) {
        SCOPED_TRACE(encrypted ? "encrypted" : "plain");
        freshOpener();
        const QString name = encrypted ? QStringLiteral("sealed") : QStringLiteral("plain");
        auto cipher = encrypted ? cipherOf(9) : nullptr;
        seed(name, 4, cipher);
        QByteArray bytes = readAll(boxPath(name));
        const qint64 third = frameStart(bytes, 2);
        bytes[third + 6] = char(bytes[third + 6] ^ 0x5a);
        writeAll(boxPath(name), bytes);

        auto box = run(opener->open<QString>(name, cipher));
        EXPECT_EQ(box->length(), 2);
        EXPECT_EQ(box->get(QStringLiteral("k0")), QStringLiteral("v0"));
        EXPECT_EQ(box->get(QStringLiteral("k1")), QStringLiteral("v1"));
        EXPECT_FALSE(box->get(QStringLiteral("k3")).has_value());

        // The failed strict open released and removed its own lock, so only the box file
        // is there to copy.
        const QStringList copies = filesWith(dir.path(), name + QStringLiteral(".corrupt-"));
        ASSERT_EQ(copies.size(), 1);
        const QString boxCopy = copies.first();
        EXPECT_TRUE(boxCopy.endsWith(QLatin1String(".hoardex")));
        EXPECT_EQ(readAll(dir.file(boxCopy)), bytes);

        const auto healed = opener->healed();
        ASSERT_EQ(healed.size(), 1);
        EXPECT_EQ(healed[0].reason, SafeHoardex::kReasonDamagedKept);
        EXPECT_EQ(healed[0].preservedPath, dir.file(boxCopy));
        EXPECT_EQ(healed[0].sizeBytes, bytes.size());

        // Writes after the repair land after the kept frames and survive a reopen.
        run(box->put(QStringLiteral("k9"), QStringLiteral("v9")));
        run(box->close());
        auto reopened = run(opener->open<QString>(name, cipher));
        EXPECT_EQ(reopened->length(), 3);
        run(reopened->close());
    }
}

TEST_F(SafeHoardexTest, DamagedFirstFrameOfPlainBoxReopensEmptyWithCopy)
{
    seed(QStringLiteral("cache"), 2);
    QByteArray bytes = readAll(boxPath(QStringLiteral("cache")));
    bytes[5] = char(bytes[5] ^ 0x01);
    writeAll(boxPath(QStringLiteral("cache")), bytes);

    auto box = run(opener->open<QString>(QStringLiteral("cache")));
    EXPECT_TRUE(box->isEmpty());
    ASSERT_EQ(opener->healed().size(), 1);
    EXPECT_EQ(opener->healed()[0].reason, SafeHoardex::kReasonDamagedEmpty);
    const QStringList copies = filesWith(dir.path(), QStringLiteral("cache.corrupt-"));
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(readAll(dir.file(copies[0])), bytes);
}

TEST_F(SafeHoardexTest, IntactBoxesOpenWithoutCopiesOrEntries)
{
    seed(QStringLiteral("plain"), 2);
    seed(QStringLiteral("sealed"), 2, cipherOf(4));
    EXPECT_EQ(run(opener->open<QString>(QStringLiteral("plain")))->length(), 2);
    EXPECT_EQ(run(opener->open<QString>(QStringLiteral("sealed"), cipherOf(4)))->length(), 2);
    EXPECT_TRUE(opener->healed().isEmpty());
    EXPECT_TRUE(filesWith(dir.path(), QStringLiteral("corrupt-")).isEmpty());
    EXPECT_TRUE(filesWith(dir.path(), QStringLiteral("locked-")).isEmpty());
}

// Two opens of one unreadable box at once heal it once.
TEST_F(SafeHoardexTest, ConcurrentOpensShareOneHeal)
{
    seed(QStringLiteral("shared"), 2, cipherOf(1));
    auto both = [this]() -> QCoro::Task<bool> {
        auto a = opener->open<QString>(QStringLiteral("shared"), cipherOf(2));
        auto b = opener->open<QString>(QStringLiteral("shared"), cipherOf(2));
        auto boxA = co_await std::move(a);
        auto boxB = co_await std::move(b);
        co_return boxA.get() == boxB.get();
    };
    EXPECT_TRUE(run(both()));
    EXPECT_EQ(filesWith(dir.path(), QStringLiteral("shared.locked-")).size(), 1);
    EXPECT_EQ(opener->healed().size(), 1);
}

struct Note : hoardex::HoardexObject
{
    int n = 0;
};

class NoteAdapter : public hoardex::TypeAdapter<Note>
{
public:
    int typeId() const override { return 150; }
    std::shared_ptr<Note> read(hoardex::BinaryReader &r) const override
    {
        auto note = std::make_shared<Note>();
        note->n = int(r.readByte());
        return note;
    }
    void write(hoardex::BinaryWriter &w, const Note &v) const override { w.writeByte(v.n); }
};

// A record type whose adapter is not registered yet is a start-up ordering fault: the box
// must come through untouched, not be cut back as if it were damaged.
TEST_F(SafeHoardexTest, MissingAdapterLeavesTheBoxUntouched)
{
    {
        hoardex::HoardexImpl writer;
        writer.init(dir.path());
        writer.registerAdapter(std::make_shared<NoteAdapter>());
        auto box = run(writer.openBox<Note>(QStringLiteral("notes")));
        auto note = std::make_shared<Note>();
        note->n = 7;
        run(box->put(QStringLiteral("a"), note));
        run(box->close());
    }
    const QByteArray before = readAll(boxPath(QStringLiteral("notes")));
    EXPECT_THROW(run(opener->open<HoardexValue>(QStringLiteral("notes"))), hoardex::HoardexException);
    EXPECT_EQ(readAll(boxPath(QStringLiteral("notes"))), before);
    EXPECT_TRUE(filesWith(dir.path(), QStringLiteral("corrupt-")).isEmpty());
    EXPECT_TRUE(opener->healed().isEmpty());
}

TEST(SafeHoardexLockText, RecognisesLockFailures)
{
    EXPECT_TRUE(SafeHoardex::isLockFailure(QStringLiteral("lock failed, path = '/x/a.lock'")));
    EXPECT_TRUE(SafeHoardex::isLockFailure(QStringLiteral("File LOCKED")));
    EXPECT_TRUE(SafeHoardex::isLockFailure(QStringLiteral("The file is being used by another process")));
    EXPECT_TRUE(SafeHoardex::isLockFailure(QStringLiteral("FileSystemException (OS Error: denied, errno = 33)")));
    EXPECT_FALSE(SafeHoardex::isLockFailure(QStringLiteral("errno = 330")));
    EXPECT_FALSE(SafeHoardex::isLockFailure(QStringLiteral("Wrong checksum in hoardex file. Box may be corrupted.")));
}

// A child process that takes the box lock the way the engine does and keeps it until
// killed. Only plain system calls run in the child after fork.
class LockHolder
{
public:
    explicit LockHolder(const QString &lockPath)
    {
        const QByteArray path = QFile::encodeName(lockPath);
        int ready[2];
        if (::pipe(ready) != 0)
            return;
        _pid = ::fork();
        if (_pid == 0) {
            ::close(ready[0]);
            const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
            if (fd < 0 || ::flock(fd, LOCK_EX) != 0)
                ::_exit(2);
            const char ok = 1;
            if (::write(ready[1], &ok, 1) != 1)
                ::_exit(3);
            for (;;)
                ::pause();
        }
        ::close(ready[1]);
        char byte = 0;
        _ready = ::read(ready[0], &byte, 1) == 1;
        ::close(ready[0]);
    }
    ~LockHolder() { kill(); }
    bool ready() const { return _ready; }
    // SIGKILL: the process gets no chance to tidy up; the lock file stays behind.
    void kill()
    {
        if (_pid > 0) {
            ::kill(_pid, SIGKILL);
            ::waitpid(_pid, nullptr, 0);
            _pid = -1;
        }
    }
    bool alive() const { return _pid > 0 && ::kill(_pid, 0) == 0; }

private:
    pid_t _pid = -1;
    bool _ready = false;
};

ino_t inodeOf(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

TEST_F(SafeHoardexTest, LiveLockIsNeverBrokenAndStaleLockIsRecovered)
{
    seed(QStringLiteral("appointments"), 2);
    const QString lockPath = dir.file(QStringLiteral("appointments.lock"));
    LockHolder holder(lockPath);
    ASSERT_TRUE(holder.ready());
    const ino_t held = inodeOf(lockPath);

    QElapsedTimer timer;
    timer.start();
    EXPECT_THROW(run(opener->open<QString>(QStringLiteral("appointments"))), hoardex::HoardexException);
    EXPECT_GE(timer.elapsed(), 140);  // one 150 ms wait between the second and third try
    // The other process still holds its lock, on the very same file; nothing was healed.
    EXPECT_EQ(inodeOf(lockPath), held);
    EXPECT_TRUE(holder.alive());
    const int fd = ::open(QFile::encodeName(lockPath).constData(), O_RDONLY);
    EXPECT_NE(::flock(fd, LOCK_EX | LOCK_NB), 0);
    ::close(fd);
    EXPECT_TRUE(opener->healed().isEmpty());
    EXPECT_TRUE(filesWith(dir.path(), QStringLiteral("corrupt-")).isEmpty());

    // Killed, the holder leaves its lock file behind: the box opens with its records.
    holder.kill();
    ASSERT_TRUE(QFile::exists(lockPath));
    auto box = run(opener->open<QString>(QStringLiteral("appointments")));
    EXPECT_EQ(box->length(), 2);
    EXPECT_TRUE(opener->healed().isEmpty());
}

TEST_F(SafeHoardexTest, LiveLockBlocksHealingOfAnUndecryptableBox)
{
    seed(QStringLiteral("sealed"), 2, cipherOf(1));
    const QByteArray original = readAll(boxPath(QStringLiteral("sealed")));
    LockHolder holder(dir.file(QStringLiteral("sealed.lock")));
    ASSERT_TRUE(holder.ready());
    EXPECT_THROW(run(opener->open<QString>(QStringLiteral("sealed"), cipherOf(2))), hoardex::HoardexException);
    EXPECT_EQ(readAll(boxPath(QStringLiteral("sealed"))), original);
    EXPECT_TRUE(opener->healed().isEmpty());
}

} // namespace
