// Edits of an editor draft: side values follow their phases, the continuing unit rules, and
// typed text that is no number leaves the draft as it was.

#include "services/medicine/medicine_line_edits.h"

#include "models/medicine/dose_code.h"

#include <gtest/gtest.h>

using namespace orvanta;

namespace {

MedicineLineDraft threePhases()
{
    Medicine m;
    m.type = "Tab.";
    m.dosage = "1+0+1|টি|৭ দিন||1+0+0|টি|৭ দিন||0+0+1|টি|১ মাস";
    MedicineLineDraft d = MedicineLineRows::load(m);
    d.rowCustomTexts = {{"1-2", "ঘুমানোর আগে"}, {"2-0", "জ্বর হলে"}};
    d.rowDaysOfWeek = {{2, {1, 3}}};
    return d;
}

} // namespace

TEST(MedicineLineEdits, RemovingAPhaseMovesTheLaterPhasesSideValuesWithThem)
{
    MedicineLineDraft d = threePhases();
    EXPECT_FALSE(MedicineLineEdits::removePhase(d, 0)); // the first phase stays
    ASSERT_TRUE(MedicineLineEdits::removePhase(d, 1));
    ASSERT_EQ(d.rows.size(), 2);
    EXPECT_EQ(d.rowCustomTexts, (QMap<QString, QString>{{"1-0", "জ্বর হলে"}}));
    EXPECT_EQ(d.rowDaysOfWeek, (QMap<int, QList<int>>{{1, {1, 3}}}));
}

TEST(MedicineLineEdits, ContinuingDurationsAndRefusedNumbers)
{
    MedicineLineDraft d = threePhases();
    d.rows[0].interval = QStringLiteral("পর পর");
    d.rows[0].tillNumber = QStringLiteral("৩");
    ASSERT_TRUE(MedicineLineEdits::setDurationUnit(d, 0, QStringLiteral("চলবে")));
    EXPECT_EQ(d.rows[0].durationValue, "");
    EXPECT_EQ(d.rows[0].interval, "");
    EXPECT_EQ(d.rows[0].tillNumber, "");
    ASSERT_TRUE(MedicineLineEdits::setDurationUnit(d, 0, QStringLiteral("দিন")));
    EXPECT_EQ(d.rows[0].durationValue, "১");

    const MedicineLineDraft before = d;
    EXPECT_FALSE(MedicineLineEdits::setDurationValue(d, 1, "seven", true).isEmpty());
    EXPECT_FALSE(MedicineLineEdits::setEveryNDays(d, 1, "১", true).isEmpty());
    EXPECT_FALSE(MedicineLineEdits::setRepeatCycleEnding(d, "x", "", "মাস", true).isEmpty());
    EXPECT_FALSE(MedicineLineEdits::setInsulinDose(d, 0, 0, "2.6", true).isEmpty());
    EXPECT_EQ(d.rows[1].durationValue, before.rows[1].durationValue);
    EXPECT_EQ(d.rows[1].intervalDays, 2);
    EXPECT_EQ(d.repeatCycleCount, 0);
    EXPECT_EQ(d.rows[0].scheduleValues, before.rows[0].scheduleValues);

    EXPECT_TRUE(MedicineLineEdits::setDurationValue(d, 1, "১৪", true).isEmpty());
    EXPECT_EQ(d.rows[1].durationValue, "১৪");
    EXPECT_TRUE(MedicineLineEdits::setDurationValue(d, 1, "", true).isEmpty());
    EXPECT_EQ(d.rows[1].durationUnit, ""); // a cleared amount clears its unit
    EXPECT_TRUE(MedicineLineEdits::setRepeatCycleEnding(d, "৩", "", "মাস", true).isEmpty());
    EXPECT_EQ(d.repeatCycleCount, 3);
}

TEST(MedicineLineEdits, DoseTimesStayWithinThreeToSix)
{
    MedicineLineDraft d = threePhases();
    EXPECT_FALSE(MedicineLineEdits::changeDoseTimes(d, 0, -1));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(MedicineLineEdits::changeDoseTimes(d, 0, +1));
    EXPECT_FALSE(MedicineLineEdits::changeDoseTimes(d, 0, +1));
    EXPECT_EQ(d.rows[0].scheduleValues, (QList<int>{1, 0, 1, 0, 0, 0}));
    EXPECT_EQ(d.scheduleCount, 6);
}

TEST(MedicineLineEdits, TheScheduleMenuSetsOnePhasesDoseTimes)
{
    MedicineLineDraft d = threePhases();
    d.rowCustomTexts.insert("0-4", "ঘুমানোর আগে");
    ASSERT_TRUE(MedicineLineEdits::setDoseCount(d, 0, 5));
    EXPECT_EQ(d.rows[0].scheduleValues, (QList<int>{1, 0, 1, 0, 0}));
    d.rows[0].scheduleValues[4] = DoseCode::kCustom;
    ASSERT_TRUE(MedicineLineEdits::setDoseCount(d, 0, 3));
    EXPECT_EQ(d.rows[0].scheduleValues, (QList<int>{1, 0, 1}));
    EXPECT_EQ(d.rows[0].scheduleCount, 3);
    EXPECT_FALSE(d.rowCustomTexts.contains("0-4"));
    EXPECT_EQ(d.scheduleCount, 3); // new phases keep their count
    for (int n : {2, 7})
        EXPECT_FALSE(MedicineLineEdits::setDoseCount(d, 0, n)) << n;
}
