#include "models/json_error.h"
#include "models/medicine/medicine.h"
#include "models/medicine/schedules/schedule_factory.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace orvanta;

namespace {

QJsonObject parse(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

QStringList sortedKeys(const QJsonObject &o)
{
    QStringList keys = o.keys();
    keys.sort();
    return keys;
}

Medicine fullLine()
{
    Medicine m;
    m.id = "m1";
    m.type = "Cap.";
    m.name = "Omep";
    m.genericName = "Omeprazole";
    m.composition = "20 mg";
    m.schedules = {ScheduleFactory::fromJson(parse(R"({"type":"tablet","timing":[1,0,1],"duration_value":"৭"})")),
                   ScheduleFactory::fromJson(parse(R"({"type":"syrup","show_tarapor":true})"))};
    m.dosage = "free";
    m.duration = "7 days";
    m.advice = "before meal";
    m.route = "oral";
    m.specialInstructions = "swallow";
    m.quantity = "14";
    m.frequency = "bd";
    m.interval = "12h";
    m.tillNumber = "1";
    m.tillUnit = "month";
    Medicine combined;
    combined.id = "c1";
    combined.name = "Domperidone";
    m.combinedMedicines = {combined};
    m.premedForId = "m2";
    m.premedOffsetMinutes = 30;
    m.premedRelation = "after";
    m.premedCustomText = "half an hour later";
    m.entryKind = "note";
    m.noteStyle = "header";
    m.repeatCycleCount = 3;
    m.repeatCycleUntilValue = "6";
    m.repeatCycleUntilUnit = "সপ্তাহ";
    return m;
}

} // namespace

TEST(Medicine, EmptyMapGivesTheDefaults)
{
    const Medicine m = Medicine::fromJson(QJsonObject());
    EXPECT_EQ(m.id, "");
    EXPECT_EQ(m.type, "Tab.");
    EXPECT_EQ(m.name, "");
    EXPECT_EQ(m.dosage, "");
    EXPECT_TRUE(m.schedules.isEmpty());
    EXPECT_TRUE(m.combinedMedicines.isEmpty());
    EXPECT_FALSE(m.premedForId);
    EXPECT_FALSE(m.premedOffsetMinutes);
    EXPECT_EQ(m.premedRelation, "before");
    EXPECT_EQ(m.entryKind, "medicine");
    EXPECT_EQ(m.noteStyle, "plain");
    EXPECT_EQ(m.repeatCycleCount, 0);
    EXPECT_EQ(m.repeatCycleUntilUnit, "মাস");
    EXPECT_TRUE(m.isDrug());
}

TEST(Medicine, JsonRoundTripKeepsEveryField)
{
    const Medicine m = fullLine();
    const QJsonObject written = m.toJson();
    // Through text, as drafts keep it.
    const Medicine back = Medicine::fromJson(QJsonDocument::fromJson(QJsonDocument(written).toJson()).object());
    EXPECT_EQ(back.toJson(), written);
    EXPECT_EQ(back.premedOffsetMinutes, 30);
    EXPECT_EQ(back.combinedMedicines.size(), 1);
    EXPECT_EQ(back.combinedMedicines[0].name, "Domperidone");
    ASSERT_EQ(back.schedules.size(), 2);
    EXPECT_EQ(back.schedules[1]->type(), "syrup");
    EXPECT_EQ(back.schedulesDisplayString(), m.schedulesDisplayString());
    EXPECT_EQ(written.value("entry_kind"), "note");
    EXPECT_EQ(written.value("repeat_cycle_until_unit"), "সপ্তাহ");
}

TEST(Medicine, WritesOptionalKeysOnlyWhenTheyCarrySomething)
{
    Medicine drug;
    drug.id = "d";
    drug.premedRelation = "after";  // no link: the relation is not written
    const QStringList base = {"advice", "combined_medicines", "composition", "dosage", "duration",
                              "frequency", "generic_name", "id", "interval", "name", "quantity",
                              "route", "special_instructions", "till_number", "till_unit", "type"};
    EXPECT_EQ(sortedKeys(drug.toJson()), base);

    QStringList noteKeys = base + QStringList{"entry_kind", "note_style"};
    noteKeys.sort();
    const QJsonObject note = Medicine::note("n").toJson();
    EXPECT_EQ(sortedKeys(note), noteKeys);
    EXPECT_EQ(note.value("entry_kind"), "note");
    EXPECT_EQ(note.value("note_style"), "plain");
}

TEST(Medicine, LenientAndStrictReading)
{
    struct Case { const char *json; std::optional<int> offset; };
    for (const Case &c : {Case{R"({"premed_offset_minutes":"90"})", 90}, Case{R"({"premed_offset_minutes":90})", 90},
                          Case{R"({"premed_offset_minutes":"1.5"})", std::nullopt},
                          Case{R"({"premed_offset_minutes":"soon"})", std::nullopt},
                          Case{R"({"premed_offset_minutes":1.5})", std::nullopt}}) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(Medicine::fromJson(parse(c.json)).premedOffsetMinutes, c.offset);
    }
    const Medicine blanks = Medicine::fromJson(parse(R"({"entry_kind":"","premed_relation":"","id":7,"repeat_cycle_count":2.9})"));
    EXPECT_EQ(blanks.entryKind, "medicine");
    EXPECT_EQ(blanks.premedRelation, "before");
    EXPECT_EQ(blanks.id, "7");
    EXPECT_EQ(blanks.repeatCycleCount, 2);

    for (const char *bad : {R"({"name":5})", R"({"quantity":1})", R"({"type":true})", R"({"repeat_cycle_count":"2"})",
                            R"({"combined_medicines":[1]})", R"({"schedules":["x"]})", R"({"combined_medicine":"x"})"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(Medicine::fromJson(parse(bad)), FormatError);
    }
}

TEST(Medicine, SingleCombinedLineOnlyWithoutTheList)
{
    EXPECT_EQ(Medicine::fromJson(parse(R"({"combined_medicine":{"name":"A"}})")).combinedMedicines.size(), 1);
    const Medicine both = Medicine::fromJson(parse(R"({"combined_medicine":{"name":"A"},"combined_medicines":[{"name":"B"},{"name":"C"}]})"));
    ASSERT_EQ(both.combinedMedicines.size(), 2);
    EXPECT_EQ(both.combinedMedicines[0].name, "B");
}

TEST(Medicine, PremedOffsetDisplayPicksTheLargestWholeUnit)
{
    const std::pair<std::optional<int>, QString> cases[] = {
        {30, "30 মিনিট"}, {120, "2 ঘণ্টা"}, {90, "90 মিনিট"}, {2880, "2 দিন"}, {43200, "1 মাস"},
        {525600, "1 বছর"}, {0, ""}, {-60, ""}, {std::nullopt, ""}};
    for (const auto &[minutes, text] : cases) {
        Medicine m;
        m.premedOffsetMinutes = minutes;
        EXPECT_EQ(m.premedOffsetDisplay(), text) << minutes.value_or(-999);
    }
}

TEST(Medicine, SchedulesDisplayMarksLaterPhases)
{
    const auto first = ScheduleFactory::fromJson(parse(R"({"type":"tablet","timing":[1,0,1],"duration_value":"৫"})"));
    const auto second = ScheduleFactory::fromJson(parse(R"({"type":"tablet","timing":[1,0,0],"show_tarapor":true,"duration_value":"৭"})"));
    ASSERT_FALSE(second->getDurationString().isEmpty());
    Medicine m;
    m.dosage = "as needed";
    EXPECT_EQ(m.schedulesDisplayString(), "as needed");
    m.schedules = {first, second};
    const QString expected = first->getDisplayString() + " (" + first->getDurationString() + "), তারপর " +
                             second->getDisplayString() + " (" + second->getDurationString() + ")";
    EXPECT_EQ(m.schedulesDisplayString().toStdString(), expected.toStdString());
}

TEST(Medicine, CopyWithReplacesOnlyWhatIsGiven)
{
    const Medicine m = fullLine();
    const Medicine cleared = m.copyWith({.clearPremed = true, .premedForId = "x", .premedRelation = "with"});
    EXPECT_FALSE(cleared.premedForId);
    EXPECT_FALSE(cleared.premedOffsetMinutes);
    EXPECT_FALSE(cleared.premedCustomText);
    EXPECT_EQ(cleared.premedRelation, "with");

    const Medicine renamed = m.copyWith({.name = "Other"});
    EXPECT_EQ(renamed.name, "Other");
    EXPECT_EQ(renamed.premedForId, "m2");
    EXPECT_EQ(renamed.toJson().value("advice"), m.toJson().value("advice"));
}
