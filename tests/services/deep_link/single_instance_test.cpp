// One running program per user: the folder of the lock and the socket, the claim, the hand-over
// of a second launch, a dead owner's leftovers, and the other end's user id.
#include "services/deep_link/single_instance.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QSysInfo>
#include <QThread>
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace orvanta;
using namespace orvanta::test;

namespace {

// Sets environment variables for one scope.
class ScopedEnv
{
public:
    ScopedEnv(const char *name, const QByteArray &value)
        : _name(name), _had(qEnvironmentVariableIsSet(name)), _old(qgetenv(name))
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~ScopedEnv()
    {
        if (_had)
            qputenv(_name, _old);
        else
            qunsetenv(_name);
    }

private:
    const char *_name;
    bool _had;
    QByteArray _old;
};

int modeOf(const QString &path)
{
    struct stat st
    {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 0777);
}

ino_t inodeOf(const QString &path)
{
    struct stat st
    {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

// What an owner received from later launches.
struct Received
{
    explicit Received(SingleInstance &owner)
    {
        QObject::connect(&owner, &SingleInstance::linkReceived, &context, [this](const QUrl &l) { links << l; });
        QObject::connect(&owner, &SingleInstance::showRequested, &context, [this] { ++shows; });
    }
    QObject context;
    QList<QUrl> links;
    int shows = 0;
};

SingleInstance::Options in(const QString &folder, std::optional<uid_t> peer = std::nullopt)
{
    SingleInstance::Options o;
    o.folder = folder;
    o.peerUser = peer;
    o.answerTimeout = std::chrono::milliseconds(1500);
    return o;
}

// A second launch, run on its own thread (it blocks) while this one serves the owner.
bool secondLaunch(const SingleInstance::Options &options, const std::optional<QUrl> &link)
{
    bool handed = false;
    std::unique_ptr<QThread> thread(QThread::create([&] {
        SingleInstance launch(options);
        EXPECT_EQ(launch.claim(), SingleInstance::Claim::running);
        handed = launch.handOver(link);
    }));
    thread->start();
    waitUntil([&] { return thread->isFinished(); }, 10000);
    thread->wait();
    return handed;
}

TEST(SingleInstanceFolder, TheRuntimeFolderWhenPrivateElseAPrivateFolderOfTheUsersOwn)
{
    TempDir dir;
    const QString runtime = dir.file(QStringLiteral("run"));
    ASSERT_TRUE(QDir().mkpath(runtime));
    ScopedEnv cache("XDG_CACHE_HOME", QFile::encodeName(dir.file(QStringLiteral("cache"))));
    const QString fallback = dir.file(QStringLiteral("cache/orvanta-rx"));
    struct Case
    {
        int runtimeMode; // -1: XDG_RUNTIME_DIR unset
        bool runtimeChosen;
    };
    for (const Case c : {Case{0700, true}, Case{0755, false}, Case{0770, false}, Case{-1, false}}) {
        SCOPED_TRACE(c.runtimeMode);
        if (c.runtimeMode >= 0)
            ::chmod(QFile::encodeName(runtime).constData(), mode_t(c.runtimeMode));
        ScopedEnv env("XDG_RUNTIME_DIR", c.runtimeMode >= 0 ? QFile::encodeName(runtime) : QByteArray());
        const QString chosen = SingleInstance::defaultFolder();
        EXPECT_EQ(chosen, c.runtimeChosen ? runtime : fallback);
        EXPECT_EQ(modeOf(chosen), 0700);
    }

    // A fallback folder opened up by someone is closed again.
    ::chmod(QFile::encodeName(fallback).constData(), 0755);
    ScopedEnv env("XDG_RUNTIME_DIR", QByteArray());
    EXPECT_EQ(SingleInstance::defaultFolder(), fallback);
    EXPECT_EQ(modeOf(fallback), 0700);
}

TEST(SingleInstance, ASecondLaunchHandsItsLinkOrItselfToTheOwnerWhoseSocketStays)
{
    TempDir dir;
    SingleInstance owner(in(dir.path()));
    ASSERT_EQ(owner.claim(), SingleInstance::Claim::owner);
    EXPECT_EQ(modeOf(owner.socketPath()), 0600);
    const ino_t socket = inodeOf(owner.socketPath());
    Received got(owner);

    const QUrl link(QStringLiteral("orvanta://rx/new?patient_id=P-7&name=A%20B"));
    EXPECT_TRUE(secondLaunch(in(dir.path()), link));
    ASSERT_TRUE(waitUntil([&] { return got.shows == 1; }));
    ASSERT_EQ(got.links.size(), 1);
    EXPECT_EQ(got.links.first(), link);

    EXPECT_TRUE(secondLaunch(in(dir.path()), std::nullopt));
    ASSERT_TRUE(waitUntil([&] { return got.shows == 2; }));
    EXPECT_EQ(got.links.size(), 1);
    // Neither launch took the socket over.
    EXPECT_EQ(inodeOf(owner.socketPath()), socket);
}

TEST(SingleInstance, TheLeftoversOfAKilledOwnerAreTakenOver)
{
    TempDir dir;
    // A socket file nobody listens on and a lock of a process that has ended.
    const QString socketPath = dir.file(QStringLiteral("orvanta-rx.sock"));
    {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        const QByteArray native = QFile::encodeName(socketPath);
        std::memcpy(addr.sun_path, native.constData(), size_t(native.size()));
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr), 0);
        ::close(fd);
    }
    QProcess ended;
    ended.start(QStringLiteral("true"));
    ASSERT_TRUE(ended.waitForStarted());
    const qint64 deadPid = ended.processId();
    ASSERT_TRUE(ended.waitForFinished());
    QFile lock(dir.file(QStringLiteral("orvanta-rx.lock")));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write(QByteArray::number(deadPid) + "\ntrue\n" + QSysInfo::machineHostName().toUtf8() + '\n');
    lock.close();

    SingleInstance owner(in(dir.path()));
    ASSERT_EQ(owner.claim(), SingleInstance::Claim::owner);
    Received got(owner);
    EXPECT_TRUE(secondLaunch(in(dir.path()), std::nullopt));
    EXPECT_TRUE(waitUntil([&] { return got.shows == 1; }));
}

TEST(SingleInstance, NothingPassesBetweenDifferentUsers)
{
    TempDir dir;
    const QUrl link(QStringLiteral("orvanta://rx/new?name=Secret%20Patient"));
    const uid_t someoneElse = ::geteuid() + 1;

    // The owner refuses a launch of another user...
    {
        SingleInstance owner(in(dir.path(), someoneElse));
        ASSERT_EQ(owner.claim(), SingleInstance::Claim::owner);
        Received got(owner);
        EXPECT_FALSE(secondLaunch(in(dir.path()), link));
        processEvents();
        EXPECT_EQ(got.shows, 0);
    }
    // ...and a launch sends nothing to an owner of another user.
    SingleInstance owner(in(dir.path()));
    ASSERT_EQ(owner.claim(), SingleInstance::Claim::owner);
    Received got(owner);
    EXPECT_FALSE(secondLaunch(in(dir.path(), someoneElse), link));
    processEvents();
    EXPECT_EQ(got.shows, 0);
}

TEST(SingleInstance, AFolderOpenToOthersIsNotUsed)
{
    TempDir dir;
    ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
    SingleInstance launch(in(dir.path()));
    EXPECT_EQ(launch.claim(), SingleInstance::Claim::unavailable);
    EXPECT_FALSE(QFile::exists(launch.socketPath()));
    SingleInstance nowhere(in(QString()));
    EXPECT_EQ(nowhere.claim(), SingleInstance::Claim::unavailable);
}

} // namespace
