// The stand-alone test backend: starts on the given port and signs the demo doctor in.
#include "auth_test_support.h"

#include <QFileInfo>
#include <QProcess>
#include <QTcpServer>

using namespace orvanta;
using namespace orvanta::test;

namespace {

TEST_F(BackendFixture, TestBackendProgramSignsTheDemoDoctorIn)
{
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/orvanta_test_backend");
    if (!QFileInfo(program).isExecutable())
        GTEST_SKIP() << "orvanta_test_backend is not built";

    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    const quint16 port = probe.serverPort();
    probe.close();

    QProcess process;
    process.start(program, {QString::number(port)});
    ASSERT_TRUE(process.waitForStarted());
    const QString origin = QStringLiteral("http://127.0.0.1:%1").arg(port);
    QString printed;
    // A sanitized build on a busy machine can take seconds to start the program.
    ASSERT_TRUE(waitFor(
        [&] {
            printed += QString::fromUtf8(process.readAllStandardOutput());
            return printed.contains(QStringLiteral("listening on ") + origin);
        },
        30000));

    EnvConfig::setRuntimeOverride(QStringLiteral("API_BASE_URL"), origin);
    QJsonObject r = run(api.login(QStringLiteral("demo@orvanta.test"), QStringLiteral("wrong")));
    EXPECT_EQ(r.value("code").toString(), QStringLiteral("INVALID_CREDENTIALS"));
    r = run(api.login(QStringLiteral("demo@orvanta.test"), QStringLiteral("demo-password")));
    EXPECT_EQ(r.value("success"), true);
    EXPECT_EQ(r.value("user").toObject().value("name").toString(), QStringLiteral("Dr. Demo"));
    // The token it handed out opens the authorised areas.
    const std::optional<QJsonObject> me = run(api.getCurrentUser());
    ASSERT_TRUE(me.has_value());
    EXPECT_EQ(me->value("email").toString(), QStringLiteral("demo@orvanta.test"));

    process.kill();
    process.waitForFinished();
}

} // namespace
