#include "models/medicine/schedule_print_formatter.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace orvanta;

namespace {

QString u(const char *s) { return QString::fromUtf8(s); }

// A phase with a fixed dose text; a null text makes getDisplayString fail.
class Phase : public BaseSchedule
{
public:
    Phase(ScheduleCommonFields common, const char *dose) : BaseSchedule(std::move(common)), _dose(dose) {}
    QString type() const override { return QStringLiteral("tablet"); }
    QString getDisplayString() const override
    {
        if (!_dose)
            throw std::runtime_error("no dose");
        return u(_dose);
    }

private:
    const char *_dose;
};

std::shared_ptr<BaseSchedule> phase(ScheduleCommonFields c, const char *dose = "D")
{
    return std::make_shared<Phase>(std::move(c), dose);
}

} // namespace

TEST(SchedulePrintFormatter, DurationText)
{
    struct Case
    {
        const char *name;
        ScheduleCommonFields fields;
        const char *expected;
    };
    const Case cases[] = {
        {"plain", ScheduleCommonFields{.durationValue = u("৭")}, "৭ দিন"},
        {"zero value keeps the unit", ScheduleCommonFields{.durationValue = u("0")}, "দিন"},
        {"open-ended unit wins over everything",
         ScheduleCommonFields{.durationValue = u("৭"),
                              .durationUnit = u("চলবে"),
                              .hasInterval = true,
                              .intervalPattern = u("পর পর"),
                              .tillNumber = u("৩"),
                              .showEvabe = true},
         "চলবে"},
        {"open-ended value", ScheduleCommonFields{.durationValue = u("চলবে"), .durationUnit = u("মাস")}, "চলবে"},
        {"interval to a till",
         ScheduleCommonFields{.durationValue = u("৭"),
                              .hasInterval = true,
                              .intervalPattern = u("পর পর"),
                              .tillNumber = u("৩"),
                              .showEvabe = true},
         "৭ দিন, পর পর এভাবে ৩ মাস পর্যন্ত"},
        {"interval, open till",
         ScheduleCommonFields{
             .durationValue = u("৭"), .hasInterval = true, .intervalPattern = u("পর পর"), .tillUnit = u("চলবে")},
         "৭ দিন, পর পর চলবে"},
        {"interval without a till is not printed",
         ScheduleCommonFields{.durationValue = u("৭"), .hasInterval = true, .intervalPattern = u("পর পর")}, "৭ দিন"},
        {"এভাবে with a number",
         ScheduleCommonFields{
             .durationValue = u("৭"), .showEvabe = true, .evabeNumber = u("২"), .evabeUnit = u("সপ্তাহ")},
         "৭ দিন, এভাবে ২ সপ্তাহ পর্যন্ত"},
        {"এভাবে alone", ScheduleCommonFields{.durationValue = u("৭"), .showEvabe = true}, "৭ দিন, এভাবে"},
        {"one-off dose", ScheduleCommonFields{.durationValue = u("৭"), .frequencyType = ScheduleFrequencyType::stat},
         ""},
        {"blank unit and value", ScheduleCommonFields{.durationUnit = u("  ")}, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SchedulePrintFormatter::durationText(Phase(c.fields, "D")), u(c.expected));
    }
}

TEST(SchedulePrintFormatter, PhaseLine)
{
    // The worked example: weekly, days Monday and Wednesday given out of order, with food.
    const Phase weekly({.durationValue = u("7"),
                        .daysOfWeek = QList<int>{3, 1},
                        .frequencyType = ScheduleFrequencyType::weekly,
                        .foodRelation = FoodRelation::withFood},
                       "D");
    EXPECT_EQ(SchedulePrintFormatter::formatPhaseLine(true, weekly),
              u("D (সপ্তাহে একদিন) (সোম-বুধ) — 7 দিন, খাবারের সাথে"));
    EXPECT_EQ(SchedulePrintFormatter::formatPhaseLine(true, weekly, false),
              u("D (সপ্তাহে একদিন) (সোম-বুধ), খাবারের সাথে"));

    struct Case
    {
        const char *name;
        bool first;
        ScheduleCommonFields fields;
        const char *dose;
        const char *expected;
    };
    const Case cases[] = {
        {"one-off dose keeps its mark, no duration", true,
         ScheduleCommonFields{.durationValue = u("৩"), .frequencyType = ScheduleFrequencyType::stat}, "D", "D (একবার)"},
        {"later phase with তারপর", false, ScheduleCommonFields{.durationValue = u("৩"), .showTarapor = true}, "D",
         "তারপর D — ৩ দিন"},
        {"first phase never gets তারপর", true, ScheduleCommonFields{.durationValue = u("৩"), .showTarapor = true}, "D",
         "D — ৩ দিন"},
        {"every n days in Bangla digits", true,
         ScheduleCommonFields{.frequencyType = ScheduleFrequencyType::everyNDays, .intervalDays = 10}, "D",
         "D (প্রতি ১০ দিন পর পর) — দিন"},
        {"day numbers out of range give no days", true,
         ScheduleCommonFields{.durationUnit = QString(),
                              .daysOfWeek = QList<int>{7, -1},
                              .frequencyType = ScheduleFrequencyType::weekdays},
         "D", "D"},
        {"a day twice is named twice", true,
         ScheduleCommonFields{.durationUnit = QString(), .daysOfWeek = QList<int>{5, 5}}, "D", "D (শুক্র-শুক্র)"},
        {"position instruction last", true,
         ScheduleCommonFields{
             .durationUnit = QString(), .foodRelation = FoodRelation::atBedtime, .positionInstruction = u("বাম কাত")},
         "D", "D, রাতে ঘুমানোর আগে, বাম কাত"},
        {"failing dose text prints the rest", true,
         ScheduleCommonFields{.durationValue = u("৫"), .frequencyType = ScheduleFrequencyType::prn}, nullptr,
         " (প্রয়োজনে) — ৫ দিন"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SchedulePrintFormatter::formatPhaseLine(c.first, Phase(c.fields, c.dose)), u(c.expected));
    }
}

TEST(SchedulePrintFormatter, ListsFollowSequenceAndCycle)
{
    // Given out of order: sequence decides. The one-off middle phase keeps an empty duration entry.
    const SchedulePrintFormatter::Phases phases = {
        phase({.durationValue = u("৫"), .showTarapor = true, .sequence = 2}, "C"),
        phase({.durationValue = u("৩"), .sequence = 0}, "A"),
        phase(
            {.durationValue = u("১"), .showTarapor = true, .frequencyType = ScheduleFrequencyType::stat, .sequence = 1},
            "B"),
    };
    EXPECT_EQ(SchedulePrintFormatter::formatSchedule(phases),
              (QStringList{u("A — ৩ দিন"), u("তারপর B (একবার)"), u("তারপর C — ৫ দিন")}));
    EXPECT_EQ(SchedulePrintFormatter::formatDoseLines(phases, 3, u("মাস"), QString()),
              (QStringList{u("A"), u("তারপর B (একবার)"), u("তারপর C")}));
    EXPECT_EQ(SchedulePrintFormatter::formatDurationLines(phases, 3, u("মাস"), QString()),
              (QStringList{u("৩ দিন"), QString(), u("৫ দিন")}));

    // A repeating course: the open suffix closes the schedule, the cycle suffix the dose and
    // duration lists.
    const SchedulePrintFormatter::Phases repeating = {
        phase({.durationValue = u("৭"), .repeatCycle = true}, "A"),
        phase({.durationValue = u("৭"), .showTarapor = true, .sequence = 1}, ""),
    };
    EXPECT_EQ(SchedulePrintFormatter::formatSchedule(repeating),
              (QStringList{u("A — ৭ দিন"), u("তারপর  — ৭ দিন"), u("এভাবে চলবে")}));
    EXPECT_EQ(SchedulePrintFormatter::formatDoseLines(repeating, 3, u("মাস"), QString()),
              (QStringList{u("A"), u("তারপর "), u("এভাবে ৩ চক্র")}));
    EXPECT_EQ(SchedulePrintFormatter::formatDurationLines(repeating, 0, u("মাস"), u("2")),
              (QStringList{u("৭ দিন"), u("৭ দিন এভাবে 2 মাস চলবে")}));
    // A phase without any text drops out of the dose lines.
    EXPECT_EQ(SchedulePrintFormatter::formatDoseLines({phase({.durationUnit = QString()}, "")}, 0, {}, {}),
              QStringList());

    EXPECT_TRUE(SchedulePrintFormatter::formatSchedule({}).isEmpty());
    EXPECT_TRUE(SchedulePrintFormatter::formatDurationLines({}, 3, u("মাস"), QString()).isEmpty());
}

TEST(SchedulePrintFormatter, CycleSuffix)
{
    struct Case
    {
        int count;
        const char *unit, *value, *expected;
    };
    const Case cases[] = {
        {3, "মাস", "", "এভাবে ৩ চক্র"},
        {12, "মাস", "9", "এভাবে ১২ চক্র"},
        {1, "মাস", "2", "এভাবে 2 মাস চলবে"},
        {0, "মাস", "", "এভাবে চলবে"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SchedulePrintFormatter::cycleSuffix(c.count, u(c.unit), u(c.value)), u(c.expected)) << c.count;
}
