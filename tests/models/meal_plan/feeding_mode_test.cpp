#include "models/json_error.h"
#include "models/meal_plan/feeding_mode.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace orvanta;

namespace {

QJsonObject parse(const char *text)
{
    const QJsonDocument doc = QJsonDocument::fromJson(text);
    EXPECT_TRUE(doc.isObject()) << text;
    return doc.object();
}

QStringList sortedKeys(const QJsonObject &o)
{
    QStringList keys = o.keys();
    keys.sort();
    return keys;
}

} // namespace

TEST(FeedingModeTest, BareModeReadsDefaultsAndWritesTheFixedKeys)
{
    const FeedingMode m = FeedingMode::fromJson(parse(R"({"id": "x"})"));
    EXPECT_EQ(m.nameEn, "x");
    EXPECT_EQ(m.nameBn, "");
    EXPECT_EQ(m.meta.scheduleShape, ScheduleShape::fiveMealSlots);
    EXPECT_EQ(m.meta.defaultTexture, TextureLevel::regular);
    EXPECT_EQ(m.meta.defaultRoute, FeedRoute::oral);
    EXPECT_TRUE(m.meta.requiredSidebarFields.isEmpty());
    EXPECT_TRUE(m.meta.slots.isEmpty());
    EXPECT_FALSE(m.meta.defaultFeedMethod);

    const QJsonObject out = m.toJson();
    EXPECT_EQ(sortedKeys(out), QStringList({"id", "meta", "name_bn", "name_en"}));
    EXPECT_EQ(sortedKeys(out.value("meta").toObject()),
              QStringList({"default_route", "default_texture", "required_sidebar_fields", "schedule_shape", "slots"}));
    EXPECT_EQ(FeedingMode::fromJson(QJsonObject()).id, "null");
}

TEST(FeedingModeTest, SlotsAndEnumsReadByExactName)
{
    const ModeMeta meta = ModeMeta::fromJson(parse(R"({
        "schedule_shape": "ordered_schedule", "default_texture": "soft", "default_route": "ORAL",
        "slots": [{"id": "a", "meal_slot": ""}, "b", {"id": "c", "meal_slot": "supper", "label_en": "C"},
                  {"id": "d", "meal_slot": "evening_snack", "default_clock_time": "17:00"}, {}]
    })"));
    EXPECT_EQ(meta.scheduleShape, ScheduleShape::orderedSchedule);
    EXPECT_EQ(meta.defaultTexture, TextureLevel::soft);
    EXPECT_EQ(meta.defaultRoute, FeedRoute::oral);
    ASSERT_EQ(meta.slots.size(), 4);
    EXPECT_FALSE(meta.slots[0].mealSlot);
    EXPECT_EQ(meta.slots[0].labelEn, "a");
    EXPECT_EQ(meta.slots[1].mealSlot, MealSlot::breakfast);
    EXPECT_EQ(meta.slots[1].labelEn, "C");
    EXPECT_EQ(meta.slots[2].mealSlot, MealSlot::eveningSnack);
    EXPECT_EQ(meta.slots[2].defaultClockTime, "17:00");
    EXPECT_EQ(meta.slots[3].id, "null");

    EXPECT_EQ(ModeMeta::fromJson(parse(R"({"default_texture": "SOFT"})")).defaultTexture, TextureLevel::regular);
    EXPECT_EQ(ModeMeta::fromJson(parse(R"({"schedule_shape": "Ramadan_windows"})")).scheduleShape,
              ScheduleShape::fiveMealSlots);
    EXPECT_TRUE(ModeMeta::fromJson(parse(R"({"slots": {"id": "a"}})")).slots.isEmpty());
}

TEST(FeedingModeTest, OnlyMetaAndSidebarFieldsOfTheWrongKindFail)
{
    EXPECT_THROW(FeedingMode::fromJson(parse(R"({"id": "x", "meta": []})")), FormatError);
    EXPECT_THROW(FeedingMode::fromJson(parse(R"({"id": "x", "meta": {"required_sidebar_fields": "weight"}})")),
                 FormatError);
    EXPECT_NO_THROW(FeedingMode::fromJson(parse(R"({"id": 5, "name_en": 6, "meta": {"slots": 1}})")));
}

TEST(FeedingModeTest, BuiltInModesSurviveTheirJson)
{
    const QList<FeedingMode> &modes = FeedingMode::builtIn();
    QStringList ids;
    for (const FeedingMode &m : modes)
        ids.append(m.id);
    EXPECT_EQ(ids, QStringList({"smart", "oral", "tube", "iv", "ramadan"}));

    for (const FeedingMode &m : modes)
        EXPECT_EQ(FeedingMode::fromJson(m.toJson()).toJson(), m.toJson()) << m.id.toStdString();

    const FeedingMode ramadan = FeedingMode::fromJson(modes[4].toJson());
    EXPECT_EQ(ramadan.nameBn, "রমজান ডায়েট");
    EXPECT_EQ(ramadan.meta.scheduleShape, ScheduleShape::ramadanWindows);
    ASSERT_EQ(ramadan.meta.slots.size(), 3);
    const char *ramadanIds[] = {"iftar", "dinner", "suhoor"};
    const char *times[] = {"18:30", "21:00", "04:00"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(ramadan.meta.slots[i].id, ramadanIds[i]);
        EXPECT_EQ(ramadan.meta.slots[i].defaultClockTime, times[i]);
        EXPECT_FALSE(ramadan.meta.slots[i].mealSlot);
    }

    const FeedingMode &oral = modes[1];
    ASSERT_EQ(oral.meta.slots.size(), 5);
    EXPECT_EQ(oral.meta.slots[1].id, "morning_snack");
    EXPECT_EQ(oral.meta.slots[1].labelBn, "সকালের হালকা খাবার");
    EXPECT_EQ(oral.meta.slots[1].mealSlot, MealSlot::morningSnack);
    EXPECT_EQ(oral.meta.requiredSidebarFields,
              QStringList({"weight", "age", "height", "gender", "conditions", "creatinine"}));

    const FeedingMode &tube = modes[2];
    EXPECT_EQ(tube.meta.defaultTexture, TextureLevel::fullLiquid);
    EXPECT_EQ(tube.meta.defaultRoute, FeedRoute::enteralBolus);
    EXPECT_EQ(tube.meta.defaultFeedInterval, "3");
    EXPECT_TRUE(tube.meta.slots.isEmpty());
    const FeedingMode &iv = modes[3];
    EXPECT_EQ(iv.nameEn, "IV Nutrition (TPN/PPN)");
    EXPECT_EQ(iv.meta.defaultTexture, TextureLevel::npo);
    EXPECT_EQ(iv.meta.defaultRoute, FeedRoute::parenteralSupport);
    EXPECT_EQ(iv.meta.defaultFeedMethod, "tpn");
    EXPECT_EQ(iv.meta.defaultFormulaType, "commercial");
    EXPECT_EQ(modes[0].meta.requiredSidebarFields,
              QStringList({"weight", "age", "gender", "diet_profile", "conditions"}));
}
