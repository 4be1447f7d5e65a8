// Runs the built program headless, as a user would start it, and closes its main window.

#include "support/test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

QString programPath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../runner/orvanta_rx"));
}

struct ProgramRun
{
    int exitCode = -1;
    QProcess::ExitStatus status = QProcess::CrashExit;
    QString log;
};

// HOME and the XDG folders point into `home`, so the run touches nothing of the machine's
// user; the session bus is unreachable, so the keychain is unavailable as on a bare machine.
ProgramRun runProgram(const QString &home, int closeAfterMs)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("HOME", home);
    env.insert("XDG_DATA_HOME", home + "/data");
    env.insert("XDG_CONFIG_HOME", home + "/config");
    env.insert("XDG_CACHE_HOME", home + "/cache");
    // Its own runtime folder: no other run of the program (or of this test) counts as running.
    QDir().mkpath(home + "/run");
    QFile::setPermissions(home + "/run", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    env.insert("XDG_RUNTIME_DIR", home + "/run");
    env.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + home + "/no-bus");
    env.insert("ORVANTA_CLOSE_MAIN_WINDOW_AFTER_MS", QString::number(closeAfterMs));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    // The backend is a closed port on this machine: the run never leaves it.
    p.start(programPath(), {QStringLiteral("--config"), QStringLiteral("API_BASE_URL=http://127.0.0.1:9")});
    ProgramRun r;
    if (!p.waitForStarted(10000))
        return r;
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.exitCode = p.exitCode();
    r.status = p.exitStatus();
    r.log = QString::fromUtf8(p.readAll());
    return r;
}

QString findFile(const QString &root, const QString &name)
{
    QDirIterator it(root, {name}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    return it.hasNext() ? it.next() : QString();
}

TEST(OrvantaRxProcessTest, StartsHeadlessBootsAndExitsCleanlyWhenTheWindowCloses)
{
    ASSERT_TRUE(QFileInfo::exists(programPath())) << "build the orvanta_rx target first";
    orvanta::test::TempDir home;
    const ProgramRun first = runProgram(home.path(), 3000);
    ASSERT_EQ(first.status, QProcess::NormalExit) << first.log.toStdString();
    EXPECT_EQ(first.exitCode, 0) << first.log.toStdString();

    // Facilities in their fixed order, before start-up.
    QStringList registered;
    const QRegularExpression line(QStringLiteral("PlatformFacilityRegistry: registered (\\w+)"));
    for (auto it = line.globalMatch(first.log); it.hasNext();)
        registered << it.next().captured(1);
    EXPECT_EQ(registered, (QStringList{"DeepLinks", "AudioPlayback", "DeviceInfo", "FilePicking", "FilePanels",
                                       "LocalNotifications", "SecureKeyStorage", "OpenFile", "ApplicationInfo",
                                       "FolderLookup", "PdfPageRendering", "Printing", "AudioRecording",
                                       "DisplayInfo", "Sharing", "Preferences", "OpenUrl", "WindowManagement",
                                       "BackgroundTasks"}));
    EXPECT_TRUE(first.log.contains("Hoardex database location: " + home.path())) << first.log.toStdString();
    EXPECT_TRUE(first.log.contains("BootService: boot sequence finished")) << first.log.toStdString();
    EXPECT_TRUE(first.log.contains(QRegularExpression("first frame \\d+ ms after process start")))
        << first.log.toStdString();
    EXPECT_FALSE(first.log.contains("main window ready")) << "nobody signed in";
    EXPECT_FALSE(first.log.contains("DoH")) << "no name lookups outside this machine";
    EXPECT_LT(first.log.indexOf("PlatformFacilityRegistry: registered BackgroundTasks"),
              first.log.indexOf("Hoardex database location"));

    // No keychain here: the key went to the mirror file, readable by its owner only.
    const QString mirror = findFile(home.path(), ".kvtq_dev_key_backup");
    ASSERT_FALSE(mirror.isEmpty()) << first.log.toStdString();
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(mirror).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600);
    QFile f(mirror);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray key = f.readAll();
    f.close();
    EXPECT_FALSE(first.log.contains(QString::fromUtf8(key))) << "the key is never logged";

    // What it wrote is its user's alone, and it made no folder the user did not ask for.
    for (QDirIterator it(home.path() + "/data", QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        const QFileInfo entry(it.next());
        struct stat est
        {};
        ASSERT_EQ(::stat(QFile::encodeName(entry.filePath()).constData(), &est), 0);
        EXPECT_EQ(est.st_mode & 0777, entry.isDir() ? 0700 : 0600) << entry.filePath().toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(home.path() + "/Documents"));

    // A second start keeps the same key.
    const ProgramRun second = runProgram(home.path(), 1500);
    EXPECT_EQ(second.exitCode, 0) << second.log.toStdString();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), key);
}

} // namespace
