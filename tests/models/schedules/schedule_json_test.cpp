// JSON form of dose schedules: round trips of every kind, reader defaults,
// fallbacks and errors.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "models/json_error.h"
#include "models/medicine/schedules/inhaler_schedule.h"
#include "models/medicine/schedules/injection_iv_schedule.h"
#include "models/medicine/schedules/injection_schedule.h"
#include "models/medicine/schedules/insulin_schedule.h"
#include "models/medicine/schedules/nasal_schedule.h"
#include "models/medicine/schedules/patch_schedule.h"
#include "models/medicine/schedules/schedule_factory.h"
#include "models/medicine/schedules/suppository_schedule.h"
#include "models/medicine/schedules/syrup_schedule.h"
#include "models/medicine/schedules/tablet_schedule.h"
#include "models/medicine/schedules/topical_schedule.h"

namespace orvanta {
namespace {

QJsonObject parse(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

// Every common field away from its default, so a lost key shows.
ScheduleCommonFields fullCommon()
{
    return {
        .durationValue = QStringLiteral("৭"),
        .durationUnit = QStringLiteral("সপ্তাহ"),
        .hasInterval = true,
        .intervalPattern = QStringLiteral("পর পর"),
        .tillNumber = QStringLiteral("৩"),
        .tillUnit = QStringLiteral("বছর"),
        .showTarapor = true,
        .showEvabe = true,
        .evabeNumber = QStringLiteral("২"),
        .evabeUnit = QStringLiteral("দিন"),
        .daysOfWeek = QList<int>{5, 1, 9},
        .frequencyType = ScheduleFrequencyType::every3Months,
        .repeatCycle = true,
        .sequence = 4,
        .intervalDays = 5,
        .foodRelation = FoodRelation::beforeBreakfast,
        .positionInstruction = QStringLiteral("বসে"),
    };
}

const QStringList kCommonKeys = {
    "type", "duration_value", "duration_unit", "has_interval", "interval_pattern", "till_number",
    "till_unit", "show_tarapor", "show_evabe", "evabe_number", "evabe_unit", "daysOfWeek",
    "frequency_type", "repeat_cycle", "sequence", "interval_days", "food_relation", "position_instruction",
};

struct RoundTripCase
{
    const char *name;
    std::shared_ptr<BaseSchedule> schedule;
    QStringList ownKeys;
};

std::vector<RoundTripCase> roundTripCases()
{
    const auto c = fullCommon();
    return {
        {"tablet",
         std::make_shared<TabletSchedule>(c, TabletSchedule::Fields{.timing = {-8, -2, 2, -20},
                                                                    .scheduleCount = 4,
                                                                    .unit = "ক্যাপসুল",
                                                                    .customTexts = {{"0", "ব্যথা হলে"}}}),
         {"timing", "schedule_count", "unit", "custom_texts"}},
        {"syrup", std::make_shared<SyrupSchedule>(c, SyrupSchedule::Fields{{2, 0, 2, 1}, 4, "চামচ"}),
         {"timing", "schedule_count", "unit"}},
        {"injection",
         std::make_shared<InjectionSchedule>(c, InjectionSchedule::Fields{"সপ্তাহে ১ বার", "2", "ভায়াল", "চামড়ার নিচে"}),
         {"frequency", "quantity", "unit", "route"}},
        {"injection_iv",
         std::make_shared<InjectionIVSchedule>(
             c, InjectionIVSchedule::Fields{"দিনে ২ বার", "1", "ব্যাগ", "শিরায়", "100 ml NS", "20 ফোঁটা/মিনিট",
                                            20.5, InfusionRateUnit::dropsPerMin, 500, 8, "1 mg/ml"}),
         {"frequency", "quantity", "unit", "route", "dilution", "infusion_rate", "rate_numeric", "rate_unit",
          "total_volume_ml", "duration_hrs", "concentration"}},
        {"insulin",
         std::make_shared<InsulinSchedule>(c, InsulinSchedule::Fields{{10, 0, 8, 4}, "IU", "SC", 12.5, "রাতে", true}),
         {"timing", "unit", "route", "basal_dose", "basal_timing", "has_correction_scale"}},
        {"topical", std::make_shared<TopicalSchedule>(c, TopicalSchedule::Fields{"দিনে ১ বার", "মুখে", "মালিশ"}),
         {"frequency", "area", "method"}},
        {"nasal", std::make_shared<NasalSchedule>(c, NasalSchedule::Fields{"দিনে ৪ বার", "ডান চোখে", "১", "ফোঁটা"}),
         {"frequency", "target", "quantity", "unit"}},
        {"inhaler",
         std::make_shared<InhalerSchedule>(c, InhalerSchedule::Fields{"দিনে ১ বার", "DPI", "১", "ক্যাপসুল", "মুখে"}),
         {"frequency", "device", "puffs", "unit", "place"}},
        {"suppository",
         std::make_shared<SuppositorySchedule>(c, SuppositorySchedule::Fields{"রাতে", "যোনিপথে", "২", "টি"}),
         {"frequency", "route", "quantity", "unit"}},
        {"patch", std::make_shared<PatchSchedule>(c, PatchSchedule::Fields{24.5, 12, false, "বুকে"}),
         {"wear_duration_hrs", "patch_free_period_hrs", "rotate_site", "site_instructions"}},
    };
}

TEST(ScheduleJson, EveryKindRoundTripsEveryKeyThroughEncodedText)
{
    for (const auto &tc : roundTripCases()) {
        SCOPED_TRACE(tc.name);
        const QJsonObject written = tc.schedule->toJson();
        EXPECT_EQ(written.value("type").toString(), QString::fromLatin1(tc.name));

        QStringList expectedKeys = kCommonKeys + tc.ownKeys;
        expectedKeys.sort();
        QStringList keys = written.keys();
        keys.sort();
        EXPECT_EQ(keys, expectedKeys);

        // Through text, as a medicine line stores it.
        const QByteArray text = QJsonDocument(written).toJson(QJsonDocument::Compact);
        const auto back = ScheduleFactory::fromJson(QJsonDocument::fromJson(text).object());
        ASSERT_EQ(back->type(), tc.schedule->type());
        EXPECT_EQ(back->common(), tc.schedule->common());
        EXPECT_EQ(back->toJson(), written);
        EXPECT_EQ(back->getDisplayString(), tc.schedule->getDisplayString());
    }
}

TEST(ScheduleJson, WritesEnumsByNameAndNumbersByKind)
{
    const auto iv = InjectionIVSchedule(fullCommon(), {.rateNumeric = 2, .rateUnit = InfusionRateUnit::mgPerHr});
    const QJsonObject json = iv.toJson();
    EXPECT_EQ(json.value("frequency_type"), QJsonValue("every3Months"));
    EXPECT_EQ(json.value("food_relation"), QJsonValue("beforeBreakfast"));
    EXPECT_EQ(json.value("rate_unit"), QJsonValue("mgPerHr"));
    EXPECT_EQ(json.value("daysOfWeek"), QJsonArray({5, 1, 9})); // written as held, unsorted
    EXPECT_TRUE(json.value("has_interval").isBool());
    EXPECT_EQ(toString(FoodRelation::none), "FoodRelation.none");
    EXPECT_EQ(toName(ScheduleFrequencyType::every6Months), "every6Months");
    EXPECT_EQ(fromName<ScheduleFrequencyType>("Daily"), std::nullopt);
}

TEST(ScheduleJson, EmptyMapGivesDocumentedTabletDefaults)
{
    const auto s = ScheduleFactory::fromJson(QJsonObject());
    ASSERT_EQ(s->type(), "tablet");
    const auto &tablet = static_cast<const TabletSchedule &>(*s);
    EXPECT_EQ(tablet.fields(), TabletSchedule::Fields{});
    EXPECT_EQ(tablet.fields().timing, (QList<double>{1, 0, 1}));
    EXPECT_EQ(tablet.fields().unit, "টি");
    EXPECT_EQ(s->common(), ScheduleCommonFields{});
    EXPECT_EQ(s->durationValue(), "");
    EXPECT_EQ(s->durationUnit(), "দিন");
    EXPECT_EQ(s->tillUnit(), "মাস");
    EXPECT_EQ(s->evabeUnit(), "মাস");
    EXPECT_EQ(s->intervalDays(), 2);
    EXPECT_EQ(s->frequencyType(), ScheduleFrequencyType::daily);
    EXPECT_FALSE(s->daysOfWeek().has_value());
    const QJsonObject json = s->toJson();
    EXPECT_FALSE(json.contains("daysOfWeek"));
    EXPECT_FALSE(json.contains("position_instruction"));
    EXPECT_FALSE(json.contains("custom_texts"));
}

TEST(ScheduleJson, EachKindDefaultsWhenItsKeysAreMissing)
{
    EXPECT_EQ(static_cast<SyrupSchedule &>(*ScheduleFactory::fromJson(parse(R"({"type":"syrup"})"))).fields(),
              SyrupSchedule::Fields({{1, 1, 1}, 3, "চামচ (5 ml)"}));
    EXPECT_EQ(static_cast<InjectionSchedule &>(*ScheduleFactory::fromJson(parse(R"({"type":"injection"})"))).fields(),
              InjectionSchedule::Fields({"দিনে ১ বার", "1", "অ্যাম্পুল", "মাংসে"}));
    EXPECT_EQ(static_cast<InjectionIVSchedule &>(*ScheduleFactory::fromJson(parse(R"({"type":"injection_iv"})")))
                  .fields(),
              InjectionIVSchedule::Fields({"দিনে ১ বার", "1", "ব্যাগ", "শিরায়"}));
    EXPECT_EQ(static_cast<InsulinSchedule &>(*ScheduleFactory::fromJson(parse(R"({"type":"insulin"})"))).fields(),
              InsulinSchedule::Fields({{0, 0, 0}, "Unit", "SC"}));
    EXPECT_EQ(static_cast<TopicalSchedule &>(*ScheduleFactory::fromJson(parse(R"({"type":"topical"})"))).fields(),
              TopicalSchedule::Fields({"দিনে ২ বার", "আক্রান্ত স্থানে", "পাতলা করে লাগাবেন"}));
    EXPECT_EQ(static_cast<NasalSchedule &>(*ScheduleFactory::fromJson(parse(R"({"type":"nasal"})"))).fields(),
              NasalSchedule::Fields({"দিনে ৩ বার", "উভয় নাকে", "২", "ফোঁটা"}));
    EXPECT_EQ(static_cast<InhalerSchedule &>(*ScheduleFactory::fromJson(parse(R"({"type":"inhaler"})"))).fields(),
              InhalerSchedule::Fields({"দিনে ২ বার", "MDI", "২", "পাফ", "মুখে"}));
    EXPECT_EQ(
        static_cast<SuppositorySchedule &>(*ScheduleFactory::fromJson(parse(R"({"type":"suppository"})"))).fields(),
        SuppositorySchedule::Fields({std::nullopt, "মলদ্বারে", "১", "টি"}));
    EXPECT_EQ(static_cast<PatchSchedule &>(*ScheduleFactory::fromJson(parse(R"({"type":"patch"})"))).fields(),
              PatchSchedule::Fields({72, 0, true, std::nullopt}));
}

TEST(ScheduleJson, TolerantReadingRules)
{
    // Unknown or odd types read as tablets and write "tablet" from then on.
    for (const char *text : {R"({"type":"Tablet"})", R"({"type":"capsule"})", R"({"type":5})"}) {
        const auto s = ScheduleFactory::fromJson(parse(text));
        EXPECT_EQ(s->type(), "tablet") << text;
        EXPECT_EQ(s->toJson().value("type"), QJsonValue("tablet"));
    }

    // Frequency inferred only when the key is missing.
    EXPECT_EQ(ScheduleFactory::fromJson(parse(R"({"has_interval":true,"daysOfWeek":[1,3]})"))->frequencyType(),
              ScheduleFrequencyType::alternateDay);
    EXPECT_EQ(ScheduleFactory::fromJson(parse(R"({"has_interval":false,"daysOfWeek":[1,3]})"))->frequencyType(),
              ScheduleFrequencyType::weekdays);
    EXPECT_EQ(ScheduleFactory::fromJson(parse(R"({"daysOfWeek":[]})"))->frequencyType(), ScheduleFrequencyType::daily);
    EXPECT_EQ(ScheduleFactory::fromJson(parse(R"({"frequency_type":"fortnightly","has_interval":true})"))
                  ->frequencyType(),
              ScheduleFrequencyType::daily);
    EXPECT_EQ(ScheduleFactory::fromJson(parse(R"({"food_relation":"WithFood"})"))->foodRelation(), FoodRelation::none);

    // An empty weekday list survives the round trip.
    const auto empty = ScheduleFactory::fromJson(parse(R"({"daysOfWeek":[]})"));
    ASSERT_TRUE(empty->daysOfWeek().has_value());
    EXPECT_EQ(empty->toJson().value("daysOfWeek"), QJsonArray());

    // Numbers in text fields load as text; counters are truncated.
    const auto old = ScheduleFactory::fromJson(parse(R"({"duration_value":7,"evabe_number":7.5,"sequence":2.9,
                                                         "interval_days":-3.7})"));
    EXPECT_EQ(old->durationValue(), "7");
    EXPECT_EQ(old->toJson().value("duration_value"), QJsonValue("7"));
    EXPECT_EQ(old->evabeNumber(), "7.5");
    EXPECT_EQ(old->sequence(), 2);
    EXPECT_EQ(old->intervalDays(), -3);

    // Booleans given as text are false; the rotate flag is true unless plainly false.
    EXPECT_FALSE(ScheduleFactory::fromJson(parse(R"({"show_evabe":"true"})"))->showEvabe());
    for (const char *text : {R"({"type":"patch","rotate_site":null})", R"({"type":"patch"})",
                             R"({"type":"patch","rotate_site":"no"})"})
        EXPECT_TRUE(static_cast<PatchSchedule &>(*ScheduleFactory::fromJson(parse(text))).fields().rotateSite);
    EXPECT_FALSE(static_cast<PatchSchedule &>(*ScheduleFactory::fromJson(parse(R"({"type":"patch","rotate_site":false})")))
                     .fields()
                     .rotateSite);

    // Rate unit: present but null or unknown gives ml/h; absent stays absent.
    const auto rateUnit = [](const char *text) {
        return static_cast<InjectionIVSchedule &>(*ScheduleFactory::fromJson(parse(text))).fields().rateUnit;
    };
    EXPECT_EQ(rateUnit(R"({"type":"injection_iv","rate_unit":null})"), InfusionRateUnit::mlPerHr);
    EXPECT_EQ(rateUnit(R"({"type":"injection_iv","rate_unit":"DropsPerMin"})"), InfusionRateUnit::mlPerHr);
    EXPECT_EQ(rateUnit(R"({"type":"injection_iv","rate_unit":"dropsPerMin"})"), InfusionRateUnit::dropsPerMin);
    EXPECT_EQ(rateUnit(R"({"type":"injection_iv"})"), std::nullopt);
    const QJsonObject bare = ScheduleFactory::fromJson(parse(R"({"type":"injection_iv"})"))->toJson();
    for (const char *key : {"rate_numeric", "rate_unit", "total_volume_ml", "duration_hrs", "concentration"})
        EXPECT_FALSE(bare.contains(key)) << key;

    // Suppository: empty texts fall back; the frequency key follows presence.
    const auto supp = ScheduleFactory::fromJson(parse(R"({"type":"suppository","quantity":"","route":"","unit":""})"));
    EXPECT_EQ(static_cast<SuppositorySchedule &>(*supp).fields(),
              SuppositorySchedule::Fields({std::nullopt, "মলদ্বারে", "১", "টি"}));
    EXPECT_FALSE(supp->toJson().contains("frequency"));
    const auto emptyFrequency = ScheduleFactory::fromJson(parse(R"({"type":"suppository","frequency":""})"));
    EXPECT_EQ(emptyFrequency->toJson().value("frequency"), QJsonValue(""));

    // Optional texts written empty come back as none.
    const InsulinSchedule insulin({.positionInstruction = ""}, {.basalTiming = "", .hasCorrectionScale = false});
    const QJsonObject insulinJson = insulin.toJson();
    EXPECT_FALSE(insulinJson.contains("has_correction_scale"));
    EXPECT_FALSE(insulinJson.contains("basal_timing"));
    EXPECT_FALSE(insulinJson.contains("position_instruction"));
}

TEST(ScheduleJson, WrongKindOfValueFailsNamingTheKey)
{
    struct Case
    {
        const char *json;
        const char *key;
    };
    const Case cases[] = {
        {R"({"timing":"1,0,1"})", "timing"},
        {R"({"timing":[1,"0",1]})", "timing"},
        {R"({"schedule_count":"3"})", "schedule_count"},
        {R"({"schedule_count":2.5})", "schedule_count"},
        {R"({"custom_texts":["a"]})", "custom_texts"},
        {R"({"custom_texts":{"0":1}})", "custom_texts"},
        {R"({"daysOfWeek":[1,"2"]})", "daysOfWeek"},
        {R"({"daysOfWeek":[2.5]})", "daysOfWeek"},
        {R"({"daysOfWeek":3})", "daysOfWeek"},
        {R"({"sequence":"2"})", "sequence"},
        {R"({"interval_days":true})", "interval_days"},
        {R"({"type":"injection_iv","rate_numeric":"5"})", "rate_numeric"},
        {R"({"type":"injection_iv","total_volume_ml":[]})", "total_volume_ml"},
        {R"({"type":"injection_iv","duration_hrs":"8"})", "duration_hrs"},
        {R"({"type":"insulin","basal_dose":"10"})", "basal_dose"},
        {R"({"type":"insulin","timing":{}})", "timing"},
        {R"({"type":"syrup","timing":[true]})", "timing"},
        {R"({"type":"patch","wear_duration_hrs":"72"})", "wear_duration_hrs"},
        {R"({"type":"patch","patch_free_period_hrs":false})", "patch_free_period_hrs"},
    };
    for (const Case &c : cases) {
        try {
            ScheduleFactory::fromJson(parse(c.json));
            ADD_FAILURE() << "no error for " << c.json;
        } catch (const FormatError &e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("\"%1\"").arg(c.key))) << e.what();
        }
    }
}

} // namespace
} // namespace orvanta
