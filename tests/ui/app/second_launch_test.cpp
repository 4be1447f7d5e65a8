// A second start of the built program while one runs (here: this test process, owning the
// instance in its own runtime folder): it hands over its link, or just itself, and ends; the
// running one raises its window and receives the link.

#include "app/main_app_window.h"
#include "services/deep_link/deep_link_service.h"
#include "services/deep_link/deep_link_source.h"
#include "services/deep_link/single_instance.h"
#include "services/text/bangla_input_provider.h"
#include "support/test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::test;

namespace {

QString programPath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../runner/orvanta_rx"));
}

struct Launch
{
    bool finished = false;
    int exitCode = -1;
    QString log;
};

// Starts the program with `arguments` and lets this process's event loop serve the running
// instance until it ends.
Launch launch(const QString &home, const QString &runtime, const QStringList &arguments)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("HOME", home);
    env.insert("XDG_RUNTIME_DIR", runtime);
    env.insert("XDG_DATA_HOME", home + "/data");
    env.insert("XDG_CONFIG_HOME", home + "/config");
    env.insert("XDG_CACHE_HOME", home + "/cache");
    env.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + home + "/no-bus");
    // Were it to start in full after all, it would close again soon.
    env.insert("ORVANTA_CLOSE_MAIN_WINDOW_AFTER_MS", "3000");
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programPath(), arguments);
    Launch r;
    if (!p.waitForStarted(10000))
        return r;
    r.finished = waitUntil([&] { return p.state() == QProcess::NotRunning; }, 30000);
    if (!r.finished) {
        p.kill();
        p.waitForFinished();
    }
    r.exitCode = p.exitCode();
    r.log = QString::fromUtf8(p.readAll());
    return r;
}

TEST(SecondLaunchTest, HandsItsLinkOrItselfToTheRunningProgramAndEnds)
{
    ASSERT_TRUE(QFileInfo::exists(programPath())) << "build the orvanta_rx target first";
    TempDir home;
    TempDir runtime; // 0700, this test's own

    // The running program: this process.
    SingleInstance::Options options;
    options.folder = runtime.path();
    SingleInstance running(options);
    ASSERT_EQ(running.claim(), SingleInstance::Claim::owner);
    BanglaInputProvider bangla;
    MainAppWindow window(bangla);
    window.followLaterLaunches(running);
    LocalSocketLinkSource source({QStringLiteral("orvanta_rx")}, &running);
    DeepLinkService links;
    QList<DeepLinkPatientData> opened;
    links.setCallback([&opened](const DeepLinkPatientData &d) { opened << d; });
    links.init(&source);
    window.show();
    window.showMinimized();
    ASSERT_TRUE(waitUntil([&] { return window.isMinimized(); }));

    const Launch withLink
        = launch(home.path(), runtime.path(), {QStringLiteral("orvanta://rx/new?patient_id=P-7&name=A%20B")});
    ASSERT_TRUE(withLink.finished) << withLink.log.toStdString();
    EXPECT_EQ(withLink.exitCode, 0) << withLink.log.toStdString();
    ASSERT_TRUE(waitUntil([&] { return opened.size() == 1; }));
    EXPECT_EQ(opened.first().patientId, QStringLiteral("P-7"));
    EXPECT_EQ(opened.first().name, QStringLiteral("A B"));
    EXPECT_TRUE(waitUntil([&] { return !window.isMinimized(); }));
    // It never went as far as its own start-up.
    EXPECT_FALSE(withLink.log.contains(QStringLiteral("Hoardex database location"))) << withLink.log.toStdString();

    window.showMinimized();
    ASSERT_TRUE(waitUntil([&] { return window.isMinimized(); }));
    const Launch plain = launch(home.path(), runtime.path(), {});
    ASSERT_TRUE(plain.finished) << plain.log.toStdString();
    EXPECT_EQ(plain.exitCode, 0) << plain.log.toStdString();
    EXPECT_TRUE(waitUntil([&] { return !window.isMinimized(); }));
    EXPECT_EQ(opened.size(), 1);
    EXPECT_FALSE(plain.log.contains(QStringLiteral("Hoardex database location"))) << plain.log.toStdString();
}

} // namespace
