// A phase's advanced panel as draft edits: the three pills and how they pull on each other,
// the "every N units" clause, weekday chips that leave the phase's frequency alone, and the
// phase labels.

#include "services/medicine/medicine_line_edits.h"
#include "services/medicine/schedule_advanced_edits.h"

#include <gtest/gtest.h>

using namespace orvanta;
using E = ScheduleAdvancedEdits;

namespace {

MedicineLineDraft oneRow(const QString &durationValue, const QString &durationUnit, const QString &interval = {})
{
    MedicineLineDraft d;
    ScheduleRowData r;
    r.scheduleValues = {1, 0, 1};
    r.durationValue = durationValue;
    r.durationUnit = durationUnit;
    r.interval = interval;
    d.rows = {r};
    return d;
}

} // namespace

TEST(ScheduleAdvancedEdits, AlternateDaysTurnsTheRepeatClauseOnAndOffLeavesIt)
{
    MedicineLineDraft d = oneRow("৭", "দিন");
    ASSERT_TRUE(E::toggleAlternateDays(d, 0));
    EXPECT_EQ(d.rows[0].interval, "পর পর");
    EXPECT_TRUE(d.rows[0].showEvabeOnPrint);
    EXPECT_TRUE(E::setTillNumber(d, 0, "৩", false).isEmpty());
    EXPECT_EQ(d.rows[0].tillNumber, "৩");

    ASSERT_TRUE(E::toggleAlternateDays(d, 0));
    EXPECT_EQ(d.rows[0].interval, "");
    EXPECT_EQ(d.rows[0].tillNumber, "");
    EXPECT_TRUE(d.rows[0].showEvabeOnPrint);
    EXPECT_FALSE(E::toggleAlternateDays(d, 3)); // no such phase
}

TEST(ScheduleAdvancedEdits, RepeatClauseGivesAnEndlessPhaseASpan)
{
    MedicineLineDraft endless = oneRow("", "চলবে");
    E::toggleRepeatClause(endless, 0);
    EXPECT_EQ(endless.rows[0].interval, "পর পর");
    EXPECT_EQ(endless.rows[0].durationValue, "১");
    EXPECT_EQ(endless.rows[0].durationUnit, "মাস");

    MedicineLineDraft weekdays = oneRow("২", "সপ্তাহ", "1,3");
    E::toggleRepeatClause(weekdays, 0);
    EXPECT_EQ(weekdays.rows[0].interval, "1,3");
    E::toggleRepeatClause(weekdays, 0);
    EXPECT_FALSE(weekdays.rows[0].showEvabeOnPrint);
    EXPECT_EQ(weekdays.rows[0].interval, "1,3");
    EXPECT_EQ(weekdays.rows[0].durationValue, "২");
}

TEST(ScheduleAdvancedEdits, ContinueAndBackGivesOneMonthNotTheEarlierSpan)
{
    MedicineLineDraft d = oneRow("৭", "দিন");
    E::toggleContinue(d, 0);
    EXPECT_EQ(d.rows[0].durationValue, "");
    EXPECT_EQ(d.rows[0].durationUnit, "চলবে");
    E::toggleContinue(d, 0);
    EXPECT_EQ(d.rows[0].durationValue, "১");
    EXPECT_EQ(d.rows[0].durationUnit, "মাস");
}

TEST(ScheduleAdvancedEdits, TillClauseReadsCountsAndUnits)
{
    MedicineLineDraft d = oneRow("১", "মাস", "পর পর");
    EXPECT_EQ(E::setTillNumber(d, 0, "abc", true), "\"abc\" is not a number");
    EXPECT_EQ(E::setTillNumber(d, 0, "-2", false), "\"-2\" সংখ্যা নয়");
    EXPECT_EQ(d.rows[0].tillNumber, "");
    EXPECT_TRUE(E::setTillNumber(d, 0, "2", false).isEmpty());
    EXPECT_EQ(d.rows[0].tillNumber, "2");
    EXPECT_TRUE(E::setTillNumber(d, 0, "০", false).isEmpty()); // the field's unset count
    EXPECT_EQ(d.rows[0].tillNumber, "");

    E::setTillNumber(d, 0, "৪", false);
    E::setTillUnit(d, 0, "Week");
    EXPECT_EQ(d.rows[0].tillUnit, "সপ্তাহ");
    EXPECT_EQ(d.rows[0].tillNumber, "৪");
    E::setTillUnit(d, 0, "চলবে");
    EXPECT_EQ(d.rows[0].tillNumber, "");
    EXPECT_TRUE(E::tillContinues(d.rows[0]));

    ScheduleRowData loaded;
    loaded.tillUnit = "Month";
    loaded.evabeUnit = "ডোজ";
    EXPECT_TRUE(E::normalise(loaded));
    EXPECT_EQ(loaded.tillUnit, "মাস");
    EXPECT_EQ(loaded.evabeUnit, "মাস");
    loaded.tillUnit = "বেলা"; // a unit the field offers stays
    EXPECT_FALSE(E::normalise(loaded));
}

TEST(ScheduleAdvancedEdits, WeekdayChipsKeepASortedSetAndTheFrequency)
{
    MedicineLineDraft d = oneRow("৭", "দিন");
    for (int day : {3, 1, 5, 6, 6})
        E::toggleWeekday(d, 0, day);
    EXPECT_EQ(d.rowDaysOfWeek.value(0), (QList<int>{1, 3, 5}));
    EXPECT_EQ(d.rows[0].frequencyType, ScheduleFrequencyType::daily);
    EXPECT_FALSE(E::toggleWeekday(d, 0, 7));
}

TEST(ScheduleAdvancedEdits, PhaseSettingsOpenThePanelOnlyForAdvancedPhases)
{
    MedicineLineDraft d = oneRow("৭", "দিন");
    MedicineLineEdits::PhaseSettings alternate;
    alternate.frequency = ScheduleFrequencyType::alternateDay;
    ASSERT_TRUE(MedicineLineEdits::applyPhaseSettings(d, 0, alternate, false).isEmpty());
    EXPECT_TRUE(d.advanceExpanded.value(0));
    EXPECT_TRUE(E::anyExpanded(d));

    d.rows[0].showEvabeOnPrint = false;
    ASSERT_TRUE(MedicineLineEdits::applyPhaseSettings(d, 0, {}, false).isEmpty());
    EXPECT_FALSE(d.advanceExpanded.value(0));
    EXPECT_FALSE(E::anyExpanded(d));
}

TEST(ScheduleAdvancedEdits, PhaseLabels)
{
    const QList<std::tuple<int, bool, QString>> cases{
        {0, true, "Phase 1"}, {10, true, "Phase 11"}, {0, false, "পর্যায় ১"}, {9, false, "পর্যায় ১০"},
        {10, false, "পর্যায় 11"}};
    for (const auto &[row, english, label] : cases)
        EXPECT_EQ(E::phaseLabel(row, english), label) << row << english;
}
