#include "services/database/prescription_validator.h"

#include "models/prescription/saved_prescription.h"
#include "utils/parse_failure_logger.h"

#include <gtest/gtest.h>

using namespace orvanta;

namespace {

class PrescriptionValidatorTest : public ::testing::Test
{
protected:
    void SetUp() override { ParseFailureLogger::resetForTesting(); }
    void TearDown() override { ParseFailureLogger::resetForTesting(); }
};

std::shared_ptr<SavedMedicine> line(const QString &id, const QString &schedules)
{
    auto m = std::make_shared<SavedMedicine>();
    m->id = id;
    m->schedulesJson = schedules;
    return m;
}

} // namespace

TEST_F(PrescriptionValidatorTest, EmptySectionsPassAndOnlyAnAbsentSchemaVersionIsFilled)
{
    SavedPrescription rx;
    rx.id = QStringLiteral("rx1");
    rx.schemaVersion.reset();
    rx.diagnosisDataJson = QString();  // empty text: never decoded
    EXPECT_TRUE(PrescriptionValidator::validate(rx).isEmpty());
    EXPECT_EQ(rx.schemaVersion, 2);

    rx.schemaVersion = 1;
    PrescriptionValidator::validate(rx);
    EXPECT_EQ(rx.schemaVersion, 1);
    EXPECT_TRUE(ParseFailureLogger::recent().isEmpty());
}

TEST_F(PrescriptionValidatorTest, EachSectionIsCheckedForItsShape)
{
    struct Case
    {
        std::optional<QString> SavedPrescription::*field;
        const char *name;
        QString text;
        QString reason;  // empty: accepted
    };
    const QList<Case> cases = {
        {&SavedPrescription::diagnosisDataJson, "diagnosisDataJson", QStringLiteral("{}"), QStringLiteral("expected list, got object")},
        {&SavedPrescription::diagnosisDataJson, "diagnosisDataJson", QStringLiteral("[{\"name\":\"DM\"}]"), QString()},
        {&SavedPrescription::chiefComplaintDataJson, "chiefComplaintDataJson", QStringLiteral("\"fever\""), QStringLiteral("expected list, got text")},
        {&SavedPrescription::pastReportDataJson, "pastReportDataJson", QStringLiteral("3"), QStringLiteral("expected list, got number")},
        {&SavedPrescription::systemicEnquiryDataJson, "systemicEnquiryDataJson", QStringLiteral("null"), QStringLiteral("expected list, got null")},
        {&SavedPrescription::examinationDataJson, "examinationDataJson", QStringLiteral("\"quoted text\""), QString()},
        {&SavedPrescription::examinationDataJson, "examinationDataJson", QStringLiteral("{\"bp\":\"120/80\"}"), QString()},
        {&SavedPrescription::examinationDataJson, "examinationDataJson", QStringLiteral("[]"), QStringLiteral("expected map, got list")},
        {&SavedPrescription::examinationDataJson, "examinationDataJson", QStringLiteral("true"), QStringLiteral("expected map, got boolean")},
    };
    for (const Case &c : cases) {
        SavedPrescription rx;
        rx.*(c.field) = c.text;
        const QStringList findings = PrescriptionValidator::validate(rx);
        SCOPED_TRACE(c.text.toStdString());
        if (c.reason.isEmpty()) {
            EXPECT_TRUE(findings.isEmpty());
        } else {
            ASSERT_EQ(findings.size(), 1);
            EXPECT_EQ(findings[0], QStringLiteral("SavedPrescription.") + QLatin1String(c.name) + QStringLiteral(": ")
                                       + c.reason);
        }
    }
}

TEST_F(PrescriptionValidatorTest, NotJsonGivesTheDecoderErrorAndOneLogLine)
{
    SavedPrescription rx;
    rx.id = QStringLiteral("rx7");
    rx.historyDataJson = QStringLiteral("not json at all");
    const QStringList findings = PrescriptionValidator::validate(rx);
    ASSERT_EQ(findings.size(), 1);
    EXPECT_TRUE(findings[0].startsWith(QStringLiteral("SavedPrescription.historyDataJson: ")));
    EXPECT_GT(findings[0].size(), QStringLiteral("SavedPrescription.historyDataJson: ").size());

    const auto logged = ParseFailureLogger::recent();
    ASSERT_EQ(logged.size(), 1);
    EXPECT_EQ(logged[0].value(QStringLiteral("field")).toString(), QStringLiteral("historyDataJson"));
    EXPECT_EQ(logged[0].value(QStringLiteral("source")).toString(), QStringLiteral("SavedPrescription"));
    EXPECT_EQ(logged[0].value(QStringLiteral("recordId")).toString(), QStringLiteral("rx7"));

    // Two values in one text are not one JSON value either.
    EXPECT_FALSE(PrescriptionValidator::decode(QStringLiteral("1, 2")).value);
    EXPECT_FALSE(PrescriptionValidator::decode(QStringLiteral("1] [2")).value);
}

TEST_F(PrescriptionValidatorTest, BrokenSchedulesComeAfterSectionFindingsInLineOrder)
{
    SavedPrescription rx;
    rx.diagnosisDataJson = QStringLiteral("{}");
    rx.medicines = {line(QStringLiteral("m1"), QStringLiteral("{\"type\":\"tablet\"}")),
                    line(QStringLiteral("m2"), QStringLiteral("[{\"type\":\"tablet\"}]")),
                    line(QStringLiteral("m3"), QString()),
                    line(QStringLiteral("m4"), QStringLiteral("[{"))};
    const QStringList findings = PrescriptionValidator::validate(rx);
    ASSERT_EQ(findings.size(), 3);
    EXPECT_TRUE(findings[0].startsWith(QStringLiteral("SavedPrescription.diagnosisDataJson")));
    EXPECT_EQ(findings[1], QStringLiteral("SavedMedicine.schedulesJson: expected list, got object"));
    EXPECT_TRUE(findings[2].startsWith(QStringLiteral("SavedMedicine.schedulesJson: ")));

    const auto logged = ParseFailureLogger::recent();
    ASSERT_EQ(logged.size(), 3);
    EXPECT_EQ(logged[1].value(QStringLiteral("recordId")).toString(), QStringLiteral("m1"));
    EXPECT_EQ(logged[2].value(QStringLiteral("recordId")).toString(), QStringLiteral("m4"));
    EXPECT_EQ(logged[2].value(QStringLiteral("source")).toString(), QStringLiteral("SavedMedicine"));
}
