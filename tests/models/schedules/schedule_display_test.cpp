// Dose texts and duration phrases printed for the patient.

#include <gtest/gtest.h>

#include <limits>

#include "models/medicine/schedules/inhaler_schedule.h"
#include "models/medicine/schedules/injection_iv_schedule.h"
#include "models/medicine/schedules/injection_schedule.h"
#include "models/medicine/schedules/insulin_schedule.h"
#include "models/medicine/schedules/nasal_schedule.h"
#include "models/medicine/schedules/patch_schedule.h"
#include "models/medicine/schedules/suppository_schedule.h"
#include "models/medicine/schedules/syrup_schedule.h"
#include "models/medicine/schedules/tablet_schedule.h"
#include "models/medicine/schedules/topical_schedule.h"
#include "models/medicine/medicine_form_helpers.h"

namespace orvanta {
namespace {

TEST(ScheduleDisplay, DoseCellCodes)
{
    const struct
    {
        int code;
        const char *text;
    } cases[] = {
        {0, "০"}, {1, "১"}, {10, "১০"}, {123, "১২৩"},
        {-1, "১/৪"}, {-2, "১/২"}, {-3, "৩/৪"}, {-4, "১ ১/২"}, {-5, "২ ১/২"}, {-6, "৩ ১/২"},
        {-7, "আধাবেলা"}, {-8, ""},
        {-9, "-৯"}, {-12, "-১২"}, {-19, "-১৯"},
        {-20, "৪ ১/২"}, {-21, "৫ ১/২"}, {-35, "১৯ ১/২"},
        {std::numeric_limits<int>::min(), "২১৪৭৪৮৩৬৩২ ১/২"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(BaseSchedule::scheduleValueToDisplay(c.code), QString::fromUtf8(c.text)) << c.code;
}

TEST(ScheduleDisplay, BanglaDigitConversionKeepsOtherCharacters)
{
    EXPECT_EQ(MedicineFormHelpers::convertToBanglaNumber("0123456789"), "০১২৩৪৫৬৭৮৯");
    EXPECT_EQ(MedicineFormHelpers::convertToBanglaNumber("-2.5 mg x"), "-২.৫ mg x");
    EXPECT_EQ(MedicineFormHelpers::convertToBanglaNumber("১২ab"), "১২ab");
    EXPECT_EQ(MedicineFormHelpers::convertToBanglaNumber(""), "");
}

TEST(ScheduleDisplay, DoseTextOfEveryKind)
{
    using T = TabletSchedule::Fields;
    const ScheduleCommonFields c;
    const struct
    {
        std::shared_ptr<BaseSchedule> schedule;
        const char *text;
    } cases[] = {
        {std::make_shared<TabletSchedule>(c, T{}), "১+০+১ টি"},
        {std::make_shared<TabletSchedule>(c, T{.timing = {-2, 0, -4}}), "১/২+০+১ ১/২ টি"},
        {std::make_shared<TabletSchedule>(c, T{.timing = {-1, -3, -5, -6}}), "১/৪+৩/৪+২ ১/২+৩ ১/২ টি"},
        {std::make_shared<TabletSchedule>(c, T{.timing = {1, 0, 0, 0}}), "১+০+০+০ টি"},
        {std::make_shared<TabletSchedule>(c, T{.timing = {-7, 0, 2}}), "আধাবেলা+০+২ টি"},
        {std::make_shared<TabletSchedule>(c, T{.timing = {-8, 0, 1}, .customTexts = {{"0", "ব্যথা হলে"}}}),
         "ব্যথা হলে+০+১ টি"},
        {std::make_shared<TabletSchedule>(c, T{.timing = {-8, 0, 1}}), "+০+১ টি"},
        // A custom text applies only to a cell that holds -8.
        {std::make_shared<TabletSchedule>(c, T{.timing = {1, 0, 1}, .customTexts = {{"0", "x"}}}), "১+০+১ টি"},
        {std::make_shared<TabletSchedule>(c, T{.timing = {-2.5, 0, 0}}), "১/২+০+০ টি"},
        {std::make_shared<TabletSchedule>(c, T{.timing = {-20, 0, 0}}), "৪ ১/২+০+০ টি"},
        {std::make_shared<TabletSchedule>(c, T{.timing = {-12, 0, 0}}), "-১২+০+০ টি"},
        {std::make_shared<TabletSchedule>(c, T{.timing = {0, 0, 0}}), ""},
        {std::make_shared<TabletSchedule>(c, T{.timing = {}}), ""},
        {std::make_shared<SyrupSchedule>(c, SyrupSchedule::Fields{.timing = {2, 2, 2}}), "২+২+২ চামচ (5 ml)"},
        {std::make_shared<SyrupSchedule>(c, SyrupSchedule::Fields{.timing = {0, 0, 0}}), ""},
        {std::make_shared<InsulinSchedule>(c, InsulinSchedule::Fields{.timing = {10, 0, 8}}), "১০+০+৮ Unit SC"},
        {std::make_shared<InsulinSchedule>(c, InsulinSchedule::Fields{.timing = {6, -21}, .route = ""}),
         "৬+৫ ১/২ Unit"},
        {std::make_shared<InsulinSchedule>(c, InsulinSchedule::Fields{}), ""},
        {std::make_shared<InjectionSchedule>(c, InjectionSchedule::Fields{}), "দিনে ১ বার, 1 অ্যাম্পুল, মাংসে"},
        {std::make_shared<InjectionSchedule>(c, InjectionSchedule::Fields{.unit = ""}), "দিনে ১ বার, মাংসে"},
        {std::make_shared<InjectionIVSchedule>(
             c, InjectionIVSchedule::Fields{.dilution = "100 ml NS", .infusionRate = "30 মিনিটে", .rateNumeric = 200,
                                            .rateUnit = InfusionRateUnit::mlPerHr, .concentration = "1 mg/ml"}),
         "দিনে ১ বার, 1 ব্যাগ, শিরায়, 100 ml NS, 30 মিনিটে"},
        {std::make_shared<TopicalSchedule>(c, TopicalSchedule::Fields{}),
         "দিনে ২ বার, আক্রান্ত স্থানে, পাতলা করে লাগাবেন"},
        {std::make_shared<TopicalSchedule>(c, TopicalSchedule::Fields{"", "", ""}), ""},
        {std::make_shared<NasalSchedule>(c, NasalSchedule::Fields{}), "দিনে ৩ বার, ২ ফোঁটা, উভয় নাকে"},
        {std::make_shared<NasalSchedule>(c, NasalSchedule::Fields{.target = ""}), "দিনে ৩ বার, ২ ফোঁটা"},
        {std::make_shared<InhalerSchedule>(c, InhalerSchedule::Fields{}), "দিনে ২ বার, ২ পাফ, মুখে, (MDI)"},
        {std::make_shared<InhalerSchedule>(c, InhalerSchedule::Fields{.device = ""}), "দিনে ২ বার, ২ পাফ, মুখে"},
        {std::make_shared<SuppositorySchedule>(c, SuppositorySchedule::Fields{}), "১ টি, মলদ্বারে"},
        {std::make_shared<SuppositorySchedule>(c, SuppositorySchedule::Fields{.frequency = "রাতে"}),
         "রাতে, ১ টি, মলদ্বারে"},
        {std::make_shared<PatchSchedule>(c, PatchSchedule::Fields{}), "72 ঘণ্টা পরুন, স্থান পরিবর্তন করুন"},
        {std::make_shared<PatchSchedule>(c, PatchSchedule::Fields{24, 12, false}), "24 ঘণ্টা পরুন, 12 ঘণ্টা বিরতি"},
        {std::make_shared<PatchSchedule>(c, PatchSchedule::Fields{16.5, 7.9, true, "বুকে"}),
         "16 ঘণ্টা পরুন, 7 ঘণ্টা বিরতি, স্থান পরিবর্তন করুন, বুকে"},
    };
    for (const auto &tc : cases)
        EXPECT_EQ(tc.schedule->getDisplayString(), QString::fromUtf8(tc.text)) << tc.schedule->type().toStdString();
}

TEST(ScheduleDisplay, DurationPhrases)
{
    const auto phrase = [](ScheduleCommonFields c) { return TabletSchedule(std::move(c), {}).getDurationString(); };
    const QString alternate = QStringLiteral("পর পর");

    EXPECT_EQ(phrase({.durationValue = "৭", .durationUnit = "দিন"}), "৭ দিন");
    EXPECT_EQ(phrase({.durationValue = "১", .durationUnit = "মাস", .showEvabe = true, .evabeNumber = "৩"}),
              "১ মাস, এভাবে ৩ মাস পর্যন্ত");
    EXPECT_EQ(phrase({.durationValue = "১", .durationUnit = "মাস", .showEvabe = true}), "১ মাস");
    EXPECT_EQ(phrase({.durationValue = "১", .hasInterval = true, .intervalPattern = alternate, .tillNumber = "৩"}),
              "১ দিন, পর পর ৩ মাস পর্যন্ত");
    EXPECT_EQ(phrase({.durationValue = "১", .hasInterval = true, .intervalPattern = alternate, .tillNumber = "৩",
                      .showEvabe = true, .evabeNumber = "৯"}),
              "১ দিন, পর পর এভাবে ৩ মাস পর্যন্ত");
    EXPECT_EQ(phrase({.durationValue = "১", .hasInterval = true, .intervalPattern = alternate, .tillUnit = "চলবে"}),
              "১ দিন, পর পর চলবে");
    EXPECT_EQ(phrase({.durationValue = "১", .hasInterval = true, .intervalPattern = alternate, .tillNumber = "২",
                      .tillUnit = "চলবে"}),
              "১ দিন, পর পর চলবে");
    EXPECT_EQ(phrase({.durationValue = "১", .hasInterval = true, .intervalPattern = alternate}), "১ দিন");
    EXPECT_EQ(phrase({.durationValue = "১", .hasInterval = false, .intervalPattern = alternate, .tillNumber = "৩"}),
              "১ দিন");
    EXPECT_EQ(phrase({.durationValue = "", .durationUnit = "দিন"}), "দিন");
    EXPECT_EQ(phrase({.durationValue = "0", .durationUnit = "মাস"}), "মাস");
    EXPECT_EQ(phrase({.durationValue = "", .durationUnit = ""}), "");
    EXPECT_EQ(phrase({.durationValue = "চলবে", .durationUnit = "দিন"}), "চলবে");
    EXPECT_EQ(phrase({.durationUnit = "চলবে", .daysOfWeek = QList<int>{3, 1, 9}}), "চলবে (সোম-বুধ)");
    EXPECT_EQ(phrase({.durationValue = "২", .durationUnit = "সপ্তাহ", .daysOfWeek = QList<int>{5, 5}}),
              "২ সপ্তাহ (শুক্র-শুক্র)");
    EXPECT_EQ(phrase({.durationValue = "১", .daysOfWeek = QList<int>{6, 0, 2, 4}}), "১ দিন (রবি-মঙ্গল-বৃহ-শনি)");
    EXPECT_EQ(phrase({.durationValue = "৭", .daysOfWeek = QList<int>{7, 8, -1}}), "৭ দিন");
    // Digits stay as the fields hold them.
    EXPECT_EQ(phrase({.durationValue = "7", .durationUnit = "দিন"}), "7 দিন");
}

} // namespace
} // namespace orvanta
