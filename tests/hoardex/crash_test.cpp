// A child process writes records and reports each one once its write has completed; it is
// killed with SIGKILL at random moments, again and again. Every reported record must be
// there afterwards, and the file must open cleanly.
#include "hoardex/crypto/hoardex_aes_cipher.h"
#include "hoardex/hoardex.h"
#include "support/test_support.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <gtest/gtest.h>

#include <set>

using namespace hoardex;
using orvanta::test::run;

namespace {

std::set<qint64> runWriterAndKill(const QString &folder, qint64 firstKey, bool encrypted, int killAfterMs)
{
    QProcess writer;
    QStringList args{folder, QString::number(firstKey)};
    if (encrypted)
        args << QStringLiteral("encrypted");
    writer.start(QStringLiteral(HOARDEX_CRASH_WRITER), args);
    EXPECT_TRUE(writer.waitForStarted(5000));
    // Let it write for a while, then kill it without warning.
    writer.waitForFinished(killAfterMs);
    writer.kill();  // SIGKILL
    writer.waitForFinished(5000);
    std::set<qint64> acknowledged;
    // Only whole lines count: a key is acknowledged once its line is complete.
    for (const QByteArray &line : writer.readAllStandardOutput().split('\n'))
        if (!line.isEmpty())
            acknowledged.insert(line.toLongLong());
    EXPECT_TRUE(writer.readAllStandardError().isEmpty());
    return acknowledged;
}

void checkBox(const QString &folder, bool encrypted, const std::set<qint64> &acknowledged)
{
    HoardexImpl engine;
    engine.init(folder);
    std::shared_ptr<HoardexCipher> cipher;
    if (encrypted)
        cipher = std::make_shared<HoardexAesCipher>(QByteArray(32, '\x2a'));
    auto box = run(engine.openBox<HoardexValue>(QStringLiteral("crashbox"), cipher, true));
    for (qint64 key : acknowledged) {
        ASSERT_TRUE(box->containsKey(key)) << "acknowledged record " << key << " was lost";
        const ValueMap record = box->get(key).toMap();
        EXPECT_EQ(record.value(QStringLiteral("key")).toInt(), key);
        EXPECT_EQ(record.value(QStringLiteral("text")).toString().size(), key % 300);
        if (key % 7 == 0)
            EXPECT_FALSE(box->containsKey(QStringLiteral("k%1").arg(key)));
    }
    run(box->close());
    // After recovery nothing torn is left: a strict open succeeds.
    auto strict = run(engine.openBox<HoardexValue>(QStringLiteral("crashbox"), cipher, false));
    EXPECT_GE(strict->length(), qint64(acknowledged.size()));
    run(strict->close());
}

} // namespace

class CrashTest : public ::testing::TestWithParam<bool>
{
};

TEST_P(CrashTest, AcknowledgedWritesSurviveSigkill)
{
    const bool encrypted = GetParam();
    orvanta::test::TempDir dir;
    QRandomGenerator rng(encrypted ? 7u : 11u);
    std::set<qint64> all;
    qint64 nextKey = 1;
    for (int round = 0; round < 6; ++round) {
        const auto acked = runWriterAndKill(dir.path(), nextKey, encrypted, 60 + int(rng.bounded(250)));
        all.insert(acked.begin(), acked.end());
        nextKey += 100000;
        checkBox(dir.path(), encrypted, all);
        if (HasFatalFailure())
            return;
    }
    EXPECT_GT(all.size(), 0u) << "the writer never acknowledged a record";
}

INSTANTIATE_TEST_SUITE_P(PlainAndEncrypted, CrashTest, ::testing::Bool());
