#include "utils/parse_failure_logger.h"

#include "support/test_support.h"

#include <QFile>
#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace orvanta;

namespace {

class ParseFailureLoggerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ParseFailureLogger::resetForTesting();
        ParseFailureLogger::setDirectory(dir.path());
    }
    void TearDown() override { ParseFailureLogger::setDirectory(QString()); }

    QList<QJsonObject> fileLines() const
    {
        QFile file(dir.file(QStringLiteral("parse_failures.jsonl")));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QList<QJsonObject> out;
        for (const QByteArray &line : file.readAll().split('\n'))
            if (!line.isEmpty())
                out.append(QJsonDocument::fromJson(line).object());
        return out;
    }

    test::TempDir dir;
};

} // namespace

TEST_F(ParseFailureLoggerTest, AppendsLinesInCallOrderAfterReturning)
{
    for (int i = 0; i < 3; ++i)
        ParseFailureLogger::log(QStringLiteral("FormatException %1").arg(i), QStringLiteral("schedulesJson"),
                                QStringLiteral("{bad"), QStringLiteral("SavedMedicine"), QString::number(i));
    EXPECT_TRUE(fileLines().isEmpty());  // log() does not wait for the write
    test::processEvents();
    const QList<QJsonObject> lines = fileLines();
    ASSERT_EQ(lines.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(lines[i].value(QStringLiteral("recordId")).toString(), QString::number(i));
    EXPECT_EQ(lines[0].keys(), (QStringList{"error", "field", "rawLength", "rawSha256", "recordId", "source", "ts"}));
    EXPECT_EQ(lines[0].value(QStringLiteral("source")).toString(), QStringLiteral("SavedMedicine"));
    EXPECT_EQ(ParseFailureLogger::recent().size(), 3);
}

// The log file is plain text outside the encrypted store: clinical content must not reach it.
TEST_F(ParseFailureLoggerTest, NeverStoresTheRawText)
{
    const QString raw = QStringLiteral("{\"diagnosis\": \"HIV positive, Karim Uddin\"") + QString(500, QLatin1Char('x'));
    ParseFailureLogger::log(QStringLiteral("bad json"), QStringLiteral("diagnosisDataJson"), raw,
                            QStringLiteral("SavedPrescription"));
    ParseFailureLogger::flushForTesting();

    QFile file(dir.file(QStringLiteral("parse_failures.jsonl")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    EXPECT_FALSE(content.contains("Karim"));
    EXPECT_FALSE(content.contains("HIV"));
    const QJsonObject line = fileLines().first();
    EXPECT_FALSE(line.contains(QStringLiteral("raw")));
    EXPECT_FALSE(line.contains(QStringLiteral("recordId")));
    EXPECT_EQ(line.value(QStringLiteral("rawLength")).toInt(), raw.size());
    EXPECT_EQ(line.value(QStringLiteral("rawSha256")).toString(), ParseFailureLogger::rawFingerprint(raw));
    EXPECT_EQ(ParseFailureLogger::rawFingerprint(raw).size(), 8);
    EXPECT_NE(ParseFailureLogger::rawFingerprint(raw), ParseFailureLogger::rawFingerprint(raw + QLatin1Char('y')));

    ParseFailureLogger::log(QStringLiteral("e"), QStringLiteral("f"), QString(), QStringLiteral("s"));
    ParseFailureLogger::flushForTesting();
    EXPECT_FALSE(fileLines().last().contains(QStringLiteral("rawLength")));
}

TEST_F(ParseFailureLoggerTest, KeepsNewestTwoHundredAndSurvivesAFailedWrite)
{
    // A folder that cannot be created: the report is dropped, the caller is not troubled.
    QFile blocker(dir.file(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ParseFailureLogger::setDirectory(dir.file(QStringLiteral("blocker/sub")));
    EXPECT_NO_THROW(ParseFailureLogger::log(QStringLiteral("e"), QStringLiteral("f"), QStringLiteral("r"),
                                            QStringLiteral("s")));
    ParseFailureLogger::flushForTesting();

    ParseFailureLogger::setDirectory(dir.path());
    for (int i = 0; i < 205; ++i)
        ParseFailureLogger::log(QStringLiteral("e"), QStringLiteral("f"), QString(), QStringLiteral("s"),
                                QString::number(i));
    ParseFailureLogger::flushForTesting();
    EXPECT_EQ(fileLines().size(), 205);
    const QList<QJsonObject> recent = ParseFailureLogger::recent();
    ASSERT_EQ(recent.size(), 200);
    EXPECT_EQ(recent.first().value(QStringLiteral("recordId")).toString(), QStringLiteral("5"));
    EXPECT_EQ(recent.last().value(QStringLiteral("recordId")).toString(), QStringLiteral("204"));
}
