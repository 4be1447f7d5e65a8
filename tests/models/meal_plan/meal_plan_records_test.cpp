#include "models/json_error.h"
#include "models/meal_plan/meal_plan_adapters.h"
#include "models/meal_plan/meal_plan_day.h"
#include "models/meal_plan/meal_plan_profile.h"
#include "models/meal_plan/meal_plan_template.h"
#include "models/sync/record_bytes.h"

#include "support/test_support.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace orvanta;
using hoardex::HoardexValue;
using orvanta::test::Bytes;

namespace {

hoardex::HoardexImpl &registry()
{
    static hoardex::HoardexImpl engine;
    registerMealPlanAdapters(engine);
    return engine;
}

const QDateTime kCreated = QDateTime::fromMSecsSinceEpoch(1765000000000, Qt::LocalTime);
const QDateTime kUpdated = kCreated.addSecs(3600);

constexpr int kDayTag = 73 + 32;
constexpr int kProfileTag = 72 + 32;
constexpr int kTemplateTag = 102 + 32;

// A day record as stored: tag, count, then each index with its value.
Bytes &dayBytes(Bytes &b, qint64 number, const std::optional<QString> &reserved, const QString &meals)
{
    b.u8(kDayTag).u8(3).field(0).integer(number).field(1);
    if (reserved)
        b.text(*reserved);
    else
        b.null();
    return b.field(2).text(meals);
}

std::shared_ptr<MealPlanDay> day(qint64 number, const QString &meals)
{
    auto d = std::make_shared<MealPlanDay>();
    d->dayNumber = number;
    d->mealsJson = meals;
    return d;
}

std::shared_ptr<MealPlanProfile> fullProfile()
{
    auto p = std::make_shared<MealPlanProfile>();
    p->id = "plan-1";
    p->patientId = "P-42";
    p->inputsJson = R"({"weight":60,"height":160,"age":50})";
    p->targetKcal = 1800;
    p->proteinG = 48;
    p->fluidMl = 1500;
    p->egfr = 35;
    p->ckdStage = 3;
    p->days = {day(1, R"([{"slot":"breakfast"}])"), day(2, "[]")};
    p->days[1]->reservedText = "r";
    p->warnings = {"Low potassium diet", "Check sodium"};
    p->createdAt = kCreated;
    p->createdByUserId = "doc-1";
    p->createdByName = "Dr. Rahman";
    p->updatedAt = kUpdated;
    p->version = 3;
    p->finalizedAt = kUpdated;
    p->finalizedByUserId = "doc-1";
    p->acknowledgedRisks = {"hyperkalaemia"};
    return p;
}

Bytes fullProfileBytes()
{
    Bytes b;
    b.u8(kProfileTag).u8(18);
    b.field(0).text("plan-1").field(1).text("P-42").field(2).text(R"({"weight":60,"height":160,"age":50})");
    b.field(3).integer(1800).field(4).integer(48).field(5).integer(1500).field(6).integer(35).field(7).integer(3);
    b.field(8).u8(10).u32(2);  // a list of two day records, each with its own type id
    dayBytes(b, 1, std::nullopt, R"([{"slot":"breakfast"}])");
    dayBytes(b, 2, QStringLiteral("r"), "[]");
    b.field(9).textList({"Low potassium diet", "Check sodium"});
    b.field(10).dateTime(kCreated).field(11).text("doc-1").field(12).text("Dr. Rahman");
    b.field(13).dateTime(kUpdated).field(14).integer(3).field(15).dateTime(kUpdated).field(16).text("doc-1");
    b.field(17).textList({"hyperkalaemia"});
    return b;
}

std::shared_ptr<MealPlanTemplate> fullTemplate()
{
    auto t = std::make_shared<MealPlanTemplate>();
    t->id = "tpl_1765000000000";
    t->name = "Renal week";
    t->mode = "tube";
    t->planJson = "{}";
    t->tags = {"tube"};
    t->reservedText5 = "five";
    t->reservedText6 = "six";
    t->createdAt = kCreated;
    t->updatedAt = kUpdated;
    t->reservedText9 = "nine";
    t->tubeItemsJson = R"([{"time":"06:00","ml":200}])";
    t->note = "Patient identifiers stripped — reusable skeleton.";
    return t;
}

Bytes fullTemplateBytes()
{
    Bytes b;
    b.u8(kTemplateTag).u8(12);
    b.field(0).text("tpl_1765000000000").field(1).text("Renal week").field(2).text("tube").field(3).text("{}");
    b.field(4).textList({"tube"}).field(5).text("five").field(6).text("six").field(7).dateTime(kCreated);
    b.field(8).dateTime(kUpdated).field(9).text("nine").field(10).text(R"([{"time":"06:00","ml":200}])");
    b.field(11).text("Patient identifiers stripped — reusable skeleton.");
    return b;
}

std::string hex(const QByteArray &bytes)
{
    return bytes.toHex(' ').toStdString();
}

} // namespace

TEST(MealPlanRecordsTest, HandBuiltBytesOfEachRecord)
{
    Bytes dayOnly;
    dayBytes(dayOnly, 0, std::nullopt, "[]");
    EXPECT_EQ(hex(test::encode(registry(), HoardexValue(day(0, "[]")))), hex(dayOnly.bytes()));

    EXPECT_EQ(hex(test::encode(registry(), HoardexValue(fullProfile()))), hex(fullProfileBytes().bytes()));
    const auto p = test::decode(registry(), fullProfileBytes().bytes()).as<MealPlanProfile>();
    EXPECT_EQ(p->id, "plan-1");
    EXPECT_EQ(p->patientId, "P-42");
    EXPECT_EQ(p->egfr, 35);
    ASSERT_EQ(p->days.size(), 2);
    EXPECT_EQ(p->days[0]->meals().size(), 1);
    EXPECT_FALSE(p->days[0]->reservedText);
    EXPECT_EQ(p->days[1]->dayNumber, 2);
    EXPECT_EQ(p->days[1]->reservedText, "r");
    EXPECT_EQ(p->createdAt, kCreated);
    EXPECT_EQ(p->createdAt.timeSpec(), Qt::LocalTime);
    EXPECT_EQ(p->version, 3);
    EXPECT_EQ(p->finalizedAt, kUpdated);
    EXPECT_EQ(p->acknowledgedRisks, QStringList({"hyperkalaemia"}));
    EXPECT_EQ(p->inputs().age, 50);

    EXPECT_EQ(hex(test::encode(registry(), HoardexValue(fullTemplate()))), hex(fullTemplateBytes().bytes()));
    const auto t = test::decode(registry(), fullTemplateBytes().bytes()).as<MealPlanTemplate>();
    EXPECT_EQ(t->reservedText5, "five");
    EXPECT_EQ(t->reservedText9, "nine");
    EXPECT_EQ(t->note, "Patient identifiers stripped — reusable skeleton.");
    EXPECT_EQ(hex(test::encode(registry(), HoardexValue(t))), hex(fullTemplateBytes().bytes()));
}

TEST(MealPlanRecordsTest, OptionalFieldsMissingFromOlderRecordsTakeTheirDefaults)
{
    Bytes profile;
    profile.u8(kProfileTag).u8(12);
    profile.field(0).text("p").field(1).text("").field(2).text("");
    for (int i = 3; i <= 7; ++i)
        profile.field(i).integer(0);
    profile.field(8).u8(10).u32(0).field(9).textList({});
    profile.field(10).dateTime(kCreated);
    profile.field(40).text("from a later release");  // unknown index: ignored
    const auto p = test::decode(registry(), profile.bytes()).as<MealPlanProfile>();
    EXPECT_EQ(p->version, 1);
    EXPECT_TRUE(p->acknowledgedRisks.isEmpty());
    EXPECT_TRUE(p->days.isEmpty());
    EXPECT_FALSE(p->createdByUserId);
    EXPECT_FALSE(p->updatedAt);
    EXPECT_EQ(p->inputs().gender, "unknown");  // blank inputs text

    Bytes tpl;
    tpl.u8(kTemplateTag).u8(6);
    tpl.field(0).text("tpl_1").field(1).text("n").field(2).text("smart").field(3).text("x");
    tpl.field(7).dateTime(kCreated).field(3).text(R"({"mode":"smart","skeleton":true})");  // the last value wins
    const auto t = test::decode(registry(), tpl.bytes()).as<MealPlanTemplate>();
    EXPECT_TRUE(t->tags.isEmpty());
    EXPECT_EQ(t->planJson, R"({"mode":"smart","skeleton":true})");
    EXPECT_FALSE(t->reservedText6);
    EXPECT_FALSE(t->tubeItemsJson);
}

TEST(MealPlanRecordsTest, MissingOrMistypedRequiredFieldsFailTheRead)
{
    // Drop or retype one required field of the full profile at a time.
    // The full record followed by a later pair for the field (count raised by one): null, or a
    // boolean, which no required field holds.
    for (int index : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}) {
        for (const QByteArray &value : {Bytes().null().bytes(), Bytes().boolean(true).bytes()}) {
            QByteArray bytes = fullProfileBytes().bytes();
            bytes[1] = char(19);
            bytes.append(char(index)).append(value);
            EXPECT_THROW(test::decode(registry(), bytes), hoardex::HoardexTypeError) << index;
        }
    }
    Bytes textInInteger;
    textInInteger.u8(kDayTag).u8(2).field(0).text("1").field(2).text("[]");
    EXPECT_THROW(test::decode(registry(), textInInteger.bytes()), hoardex::HoardexTypeError);
    Bytes noMeals;
    noMeals.u8(kDayTag).u8(1).field(0).integer(1);
    EXPECT_THROW(test::decode(registry(), noMeals.bytes()), hoardex::HoardexTypeError);
    Bytes noCreated;
    noCreated.u8(kTemplateTag).u8(4).field(0).text("a").field(1).text("b").field(2).text("c").field(3).text("d");
    EXPECT_THROW(test::decode(registry(), noCreated.bytes()), hoardex::HoardexTypeError);
    // A day list that holds something other than days.
    QByteArray bytes = fullProfileBytes().bytes();
    bytes.append(char(8)).append(Bytes().u8(10).u32(1).text("day").bytes());
    bytes[1] = char(19);
    EXPECT_THROW(test::decode(registry(), bytes), hoardex::HoardexTypeError);
}

TEST(MealPlanRecordsTest, ANullDayNeverMakesTheSavedPlanUnreadable)
{
    auto p = fullProfile();
    p->days.insert(1, nullptr);
    const auto back = test::decode(registry(), test::encode(registry(), HoardexValue(p))).as<MealPlanProfile>();
    ASSERT_EQ(back->days.size(), 2);
    EXPECT_EQ(back->days[1]->dayNumber, 2);
}

TEST(MealPlanRecordsTest, AShortFrameFailsWithARangeError)
{
    Bytes b;
    b.u8(kDayTag).u8(3).field(0).integer(1).field(2).text("[]");
    try {
        test::decode(registry(), b.bytes());
        FAIL() << "read a day with a missing pair";
    } catch (const hoardex::HoardexRangeError &e) {
        EXPECT_STREQ(e.what(), "Not enough bytes available.");
    }
}

TEST(MealPlanRecordsTest, MealsReadingNeverFails)
{
    const std::pair<const char *, int> cases[] = {
        {"", 0}, {"  \n", 0}, {R"({"a": 1})", 0}, {"[{broken", 0}, {"42", 0}, {R"([1, {"a": 1}, "x"])", 1}, {"[]", 0},
    };
    for (const auto &[text, count] : cases)
        EXPECT_EQ(day(1, text)->meals().size(), count) << text;

    MealPlanDay d;
    EXPECT_TRUE(d.meals().isEmpty());
    const QList<QJsonObject> meals = {QJsonObject {{"slot", "lunch"}, {"items", QJsonArray {1, 2}}},
                                      QJsonObject {{"slot", "dinner"}}, QJsonObject()};
    d.setMeals(meals);
    EXPECT_EQ(d.meals(), meals);
    d.setMeals({});
    EXPECT_EQ(d.mealsJson, "[]");
}

TEST(MealPlanRecordsTest, SmartPlanInputsAreNoMealPlanInputs)
{
    MealPlanProfile p;
    p.inputsJson = R"({"kind": "smart", "smart": true, "diet_profile": "general", "gender": "male",
                       "weight": 70, "height": 170, "plan": {}})";
    EXPECT_THROW(p.inputs(), FormatError);
}

TEST(MealPlanRecordsTest, RecordsSurviveTheirBoxes)
{
    test::TempDir dir;
    hoardex::HoardexImpl engine;
    engine.init(dir.path());
    EXPECT_EQ(registerMealPlanAdapters(engine), QList<int>({73, 72, 102}));
    EXPECT_TRUE(registerMealPlanAdapters(engine).isEmpty());

    const auto profile = fullProfile();
    const auto tpl = fullTemplate();
    const QByteArray profileBytes = test::encode(engine, HoardexValue(profile));
    const QByteArray templateBytes = test::encode(engine, HoardexValue(tpl));
    {
        auto profiles = test::run(engine.openBox<MealPlanProfile>("meal_plan_profiles_v2"));
        test::run(profiles->put(QStringLiteral("plan-1::v3"), profile));
        auto templates = test::run(engine.openBox<MealPlanTemplate>("meal_plan_templates_v1"));
        test::run(templates->put(tpl->id, tpl));
        test::run(profiles->close());
        test::run(templates->close());
    }
    auto profiles = test::run(engine.openBox<MealPlanProfile>("meal_plan_profiles_v2"));
    const auto back = profiles->get(QStringLiteral("plan-1::v3"));
    ASSERT_TRUE(back);
    EXPECT_EQ(hex(test::encode(engine, HoardexValue(back))), hex(profileBytes));

    // A record read from its box writes itself back there.
    back->finalizedByUserId = "doc-2";
    back->days[0]->setMeals({QJsonObject {{"slot", "lunch"}}});
    test::run(back->save());
    test::run(profiles->close());
    profiles = test::run(engine.openBox<MealPlanProfile>("meal_plan_profiles_v2"));
    const auto saved = profiles->get(QStringLiteral("plan-1::v3"));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->finalizedByUserId, "doc-2");
    EXPECT_EQ(saved->days[0]->meals().value(0).value("slot"), "lunch");
    EXPECT_EQ(saved->days.size(), 2);

    auto templates = test::run(engine.openBox<MealPlanTemplate>("meal_plan_templates_v1"));
    const auto tplBack = templates->get(QStringLiteral("tpl_1765000000000"));
    ASSERT_TRUE(tplBack);
    EXPECT_EQ(hex(test::encode(engine, HoardexValue(tplBack))), hex(templateBytes));
}
