#include "models/medicine/saved_medicine.h"
#include "models/medicine/schedules/schedule_factory.h"
#include "models/sync/record_bytes.h"
#include "utils/parse_failure_logger.h"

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
    registerAdapterOnce<SavedMedicineAdapter>(engine);
    return engine;
}

class SavedMedicineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ParseFailureLogger::resetForTesting();
        ParseFailureLogger::setDirectory(dir.path());
    }
    void TearDown() override
    {
        ParseFailureLogger::flushForTesting();
        ParseFailureLogger::setDirectory(QString());
    }
    test::TempDir dir;
};

// Fields 0..14 as the texts "f0".."f14", then 15 (no combined lines) and 16.
Bytes requiredFields(Bytes b, const QString &schedulesJson, bool withCombined = true)
{
    for (int i = 0; i <= 14; ++i)
        b.field(i).text(QStringLiteral("f%1").arg(i));
    if (withCombined)
        b.field(15).u8(10).u32(0);
    b.field(16).text(schedulesJson);
    return b;
}

Medicine drugLine()
{
    Medicine m;
    m.id = "m1";
    m.type = "Tab.";
    m.name = "Napa";
    m.genericName = "Paracetamol";
    m.composition = "500 mg";
    m.dosage = "1+0+1";
    m.duration = "5 days";
    m.advice = "after meal";
    m.route = "oral";
    m.specialInstructions = "si";
    m.quantity = "10";
    m.frequency = "bd";
    m.interval = "12h";
    m.tillNumber = "2";
    m.tillUnit = "weeks";
    m.schedules = {ScheduleFactory::fromJson(QJsonDocument::fromJson(R"({"type":"tablet","timing":[1,0,1]})").object())};
    Medicine c = Medicine::note("c1");
    c.name = "combined";
    m.combinedMedicines = {c};
    m.premedForId = "m0";
    m.premedOffsetMinutes = 45;
    m.premedRelation = "after";
    m.premedCustomText = "custom";
    m.repeatCycleCount = 2;
    m.repeatCycleUntilValue = "3";
    m.repeatCycleUntilUnit = "সপ্তাহ";
    return m;
}

} // namespace

TEST_F(SavedMedicineTest, WritesTwentySixFieldsInIndexOrder)
{
    auto s = std::make_shared<SavedMedicine>();
    QString *order[] = {&s->id, &s->type, &s->name, &s->genericName, &s->composition, &s->dosage, &s->duration,
                        &s->advice, &s->route, &s->specialInstructions, &s->quantity, &s->frequency, &s->interval,
                        &s->tillNumber, &s->tillUnit};
    for (int i = 0; i < 15; ++i)
        *order[i] = QStringLiteral("f%1").arg(i);
    s->schedulesJson = "[]";
    s->premedOffsetMinutes = 30;
    s->entryKind = "note";

    Bytes expected = requiredFields(Bytes().u8(1 + 32).u8(26), "[]");
    expected.field(17).null().field(18).integer(30).field(19).text("before").field(20).null();
    expected.field(21).text("note").field(22).null().field(23).null().field(24).null().field(25).null();
    EXPECT_EQ(test::encode(registry(), HoardexValue(s)).toHex(' ').toStdString(), expected.bytes().toHex(' ').toStdString());

    const auto back = test::decode(registry(), expected.bytes()).as<SavedMedicine>();
    EXPECT_EQ(back->dosage, "f5");
    EXPECT_EQ(back->tillUnit, "f14");
    EXPECT_EQ(back->premedOffsetMinutes, 30);
    EXPECT_TRUE(back->isNote());
}

TEST_F(SavedMedicineTest, MedicineThroughStoredBytesAndBackKeepsEveryField)
{
    for (const Medicine &m : {drugLine(), Medicine::note("n1").copyWith({.name = "Header", .noteStyle = "header"})}) {
        SCOPED_TRACE(m.id.toStdString());
        const auto stored = SavedMedicine::fromMedicine(m);
        const auto back = test::decode(registry(), test::encode(registry(), HoardexValue(stored))).as<SavedMedicine>();
        EXPECT_EQ(back->isNote(), m.isNote());
        EXPECT_EQ(back->toMedicine().toJson(), m.toJson());
    }
    EXPECT_TRUE(ParseFailureLogger::recent().isEmpty());
    EXPECT_TRUE(SavedMedicine::fromMedicine(Medicine()).get()->schedulesJson.isEmpty());
}

TEST_F(SavedMedicineTest, LineStoredBeforeLaterFieldsGetsTheLineDefaults)
{
    const QByteArray bytes = requiredFields(Bytes().u8(33).u8(17), "").bytes();
    const auto s = test::decode(registry(), bytes).as<SavedMedicine>();
    EXPECT_FALSE(s->premedRelation);
    EXPECT_FALSE(s->entryKind);
    EXPECT_TRUE(s->isDrug());
    const Medicine m = s->toMedicine();
    EXPECT_EQ(m.premedRelation, "before");
    EXPECT_EQ(m.entryKind, "medicine");
    EXPECT_EQ(m.noteStyle, "plain");
    EXPECT_EQ(m.repeatCycleCount, 0);
    EXPECT_EQ(m.repeatCycleUntilValue, "");
    EXPECT_EQ(m.repeatCycleUntilUnit, "মাস");
    EXPECT_TRUE(ParseFailureLogger::recent().isEmpty());
}

TEST_F(SavedMedicineTest, MissingRequiredFieldsFailTheRead)
{
    EXPECT_THROW(test::decode(registry(), requiredFields(Bytes().u8(33).u8(16), "", false).bytes()), hoardex::HoardexTypeError);
    Bytes noSchedules = Bytes().u8(33).u8(16);
    for (int i = 0; i <= 14; ++i)
        noSchedules.field(i).text("x");
    noSchedules.field(15).u8(10).u32(0);
    EXPECT_THROW(test::decode(registry(), noSchedules.bytes()), hoardex::HoardexTypeError);
}

TEST_F(SavedMedicineTest, DamagedSchedulesGiveNoSchedulesAndOneLogLine)
{
    for (const char *raw : {R"({"type":"tablet"})", "not json", R"([1])"}) {
        SCOPED_TRACE(raw);
        ParseFailureLogger::resetForTesting();
        auto s = SavedMedicine::fromMedicine(drugLine());
        s->schedulesJson = QString::fromUtf8(raw);
        const Medicine m = s->toMedicine();
        EXPECT_TRUE(m.schedules.isEmpty());
        EXPECT_EQ(m.dosage, "1+0+1");
        const auto logged = ParseFailureLogger::recent();
        ASSERT_EQ(logged.size(), 1);
        EXPECT_EQ(logged[0].value("field"), "schedulesJson");
        EXPECT_EQ(logged[0].value("source"), "SavedMedicine");
        EXPECT_EQ(logged[0].value("recordId"), "m1");
    }
}
