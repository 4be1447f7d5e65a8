#include "services/clinical/chief_complaint_details.h"

#include <gtest/gtest.h>

using namespace orvanta;
using Details = ChiefComplaintDetails;

namespace {
ClinicalEntry complaint(const QString &name, QVariantMap detail = {}, const QString &value = {},
                        const QString &note = {})
{
    ClinicalEntry c{{"name", name}, {"value", value}, {"note", note}};
    if (!detail.isEmpty())
        c.insert("symptomDetail", detail);
    return c;
}
} // namespace

TEST(ChiefComplaintDetailsTest, DetailLinesFollowWhatTheComplaintHolds)
{
    EXPECT_TRUE(Details::lines(complaint("Fever")).isEmpty()); // a name alone shows nothing
    const QVariantMap detail{{"durationNumber", "3"},
                             {"durationUnit", "day"},
                             {"customContext", "after travel"},
                             {"severity", 7},
                             {"onsetTags", QVariantList{"sudden", "night"}},
                             {"protocolData", QVariantMap{{"feverPattern", QVariantList{"Intermittent"}}}}};
    EXPECT_EQ(Details::lines(complaint("Fever", detail, "3", "Duration: 3 days\nworse at night")),
              (QStringList{"3 Day(s) — after travel", "Onset Tags: sudden, night", "Severity: 7/10",
                           "Fever pattern: Intermittent", "worse at night"}));
    // Without a duration number the value shows and a "duration:" note stays.
    EXPECT_EQ(Details::lines(complaint("Cough", {{"durationUnit", "week"}}, "2", "Duration - long")),
              (QStringList{"2", "Duration - long"}));
    EXPECT_EQ(Details::inlineSummary("", "", "indefinite"), "Indefinite period");
}

TEST(ChiefComplaintDetailsTest, TwoTextFormsAndClearingKeepsTheSymptom)
{
    ClinicalEntryList list{complaint("Fever", {{"durationNumber", "3"}, {"durationUnit", "day"}}, "3", "evening"),
                           complaint("Cough")};
    EXPECT_EQ(Details::summaryText(list), "• Fever — 3 Day(s)\n• Cough");
    EXPECT_EQ(Details::listText(list), "• Fever - 3 (evening)\n• Cough");
    EXPECT_EQ(Details::summaryText({}), "");

    list[0]["symptomDetail"]
        = QVariantMap{{"durationNumber", "3"}, {"durationUnit", "day"}, {"customContext", "x"}, {"onset", "sudden"}};
    const QString before = Details::fingerprint(list);
    EXPECT_FALSE(before.isEmpty());
    Details::clearDetailsKeepSymptom(list[0]);
    EXPECT_EQ(list[0].value("note").toString(), "");
    EXPECT_EQ(list[0].value("value").toString(), "3");
    EXPECT_EQ(Details::lines(list[0]), QStringList{"3 Day(s) — x"});
    EXPECT_NE(Details::fingerprint(list), before);
    EXPECT_EQ(Details::fingerprint({complaint("Cough")}), "");
}
