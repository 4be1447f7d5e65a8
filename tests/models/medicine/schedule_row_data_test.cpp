// The editor's schedule row: defaults, copies and the pipe storage string it reads.

#include "models/medicine/schedules/schedule_row_data.h"
#include "utils/parse_failure_logger.h"

#include <gtest/gtest.h>

using namespace orvanta;

TEST(ScheduleRowData, ReadsAShortStorageRowWithDefaults)
{
    const ScheduleRowData r = ScheduleRowData::fromStorageString("1+0+1|টি|৭ দিন", 3, "Tab.");
    EXPECT_EQ(r.scheduleValues, (QList<int>{1, 0, 1}));
    EXPECT_EQ(r.scheduleCount, 3);
    EXPECT_EQ(r.unitType, "টি");
    EXPECT_EQ(r.durationValue, "৭");
    EXPECT_EQ(r.durationUnit, "দিন");
    EXPECT_EQ(r.tillUnit, "মাস");
    EXPECT_EQ(r.evabeUnit, "মাস");
    EXPECT_TRUE(r.showTaraporOnPrint);
    EXPECT_FALSE(r.showEvabeOnPrint);
    EXPECT_EQ(r.formType, "Tab.");
    EXPECT_EQ(r.intervalDays, 2);
}

TEST(ScheduleRowData, StorageFieldsFallBackOneByOne)
{
    const ScheduleRowData a = ScheduleRowData::fromStorageString("২+০|টি|চলবে|~|~|~|৪", 3);
    EXPECT_EQ(a.scheduleValues, (QList<int>{2, 0, 0, 0}));
    EXPECT_EQ(a.scheduleCount, 4);
    EXPECT_EQ(a.durationValue, "");
    EXPECT_EQ(a.durationUnit, "চলবে");
    EXPECT_EQ(a.tillUnit, "মাস");

    const ScheduleRowData b = ScheduleRowData::fromStorageString("1+1+1+1+1|~|৭দিন|||Weeks|0|||0", 3);
    EXPECT_EQ(b.scheduleValues.size(), 5); // never cut to the count
    EXPECT_EQ(b.scheduleCount, 3);
    EXPECT_EQ(b.unitType, "");
    EXPECT_EQ(b.durationValue, "৭দি");
    EXPECT_EQ(b.durationUnit, "ন");
    EXPECT_EQ(b.tillUnit, "সপ্তাহ");
    EXPECT_FALSE(b.showTaraporOnPrint);

    ParseFailureLogger::resetForTesting();
    const QString row = "1|টি|১ দিন|||||||||||||||Weekly|1|3|x";
    const ScheduleRowData c = ScheduleRowData::fromStorageString(row, 3);
    EXPECT_EQ(c.frequencyType, ScheduleFrequencyType::daily);
    EXPECT_TRUE(c.repeatCycle);
    EXPECT_EQ(c.sequence, 3);
    EXPECT_EQ(c.intervalDays, 2);
    ASSERT_EQ(ParseFailureLogger::recent().size(), 1);
    EXPECT_EQ(ParseFailureLogger::recent().first().value("source").toString(), "ScheduleRowData");
}

TEST(ScheduleRowData, TillUnitsKeepWhatTheFieldOffers)
{
    const char *kept[] = {"দিন", "চলবে", "ডোজ", "বেলা", "কোর্স"};
    for (const char *u : kept)
        EXPECT_EQ(ScheduleRowData::normaliseTillUnit(QString::fromUtf8(u)), QString::fromUtf8(u));
    EXPECT_EQ(ScheduleRowData::normaliseTillUnit("Week"), "সপ্তাহ");
    EXPECT_EQ(ScheduleRowData::normaliseTillUnit("Months"), "মাস");
    EXPECT_EQ(ScheduleRowData::normaliseTillUnit("Ongoing"), "চলবে");
    EXPECT_EQ(ScheduleRowData::normaliseTillUnit("Doses"), "ডোজ");
    EXPECT_EQ(ScheduleRowData::normaliseTillUnit(""), "মাস");
}

TEST(ScheduleRowData, CopyWithDetachesTheSlotsAndKeepsTheFixedFields)
{
    ScheduleRowData r;
    r.scheduleValues = {1, 0, 1};
    r.tillNumber = "৩";
    r.tillUnit = "সপ্তাহ";
    r.basalDose = 10;
    r.rotateSite = false;
    ScheduleRowData c = r.copyWith({.formType = QString("Cap.")});
    c.scheduleValues[0] = 5;
    EXPECT_EQ(r.scheduleValues.first(), 1);
    EXPECT_EQ(c.formType, "Cap.");
    EXPECT_EQ(c.tillNumber, "৩");
    EXPECT_EQ(c.tillUnit, "সপ্তাহ");
    EXPECT_EQ(c.basalDose, 10);
    EXPECT_FALSE(c.rotateSite);

    EXPECT_EQ(stripFormPrefix("  Inj. Inj. Ceftron "), "Ceftron");
    EXPECT_EQ(stripFormPrefix("Eye Drops Moxiquin"), "Moxiquin");
    EXPECT_EQ(stripFormPrefix("Tab."), "Tab.");
}
