// A stored medicine line into editor rows and back: every stored form, the written line, and
// what counts as a line without a dose.

#include "models/medicine/medicine.h"
#include "models/medicine/schedules/schedule_factory.h"
#include "services/medicine/advice_codec.h"
#include "services/medicine/medicine_line_rows.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace orvanta;

namespace {

QJsonObject json(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

Medicine lineWithDosage(const QString &type, const QString &dosage, const QString &duration = QString())
{
    Medicine m;
    m.id = "1";
    m.type = type;
    m.name = "Tab. Napa";
    m.dosage = dosage;
    m.duration = duration;
    return m;
}

Medicine lineWithSchedules(const QString &type, const QList<QJsonObject> &schedules)
{
    Medicine m = lineWithDosage(type, "");
    for (const QJsonObject &s : schedules)
        m.schedules.append(ScheduleFactory::fromJson(s));
    return m;
}

std::string schedulesJson(const Medicine &m)
{
    QJsonArray out;
    for (const auto &s : m.schedules)
        out.append(s->toJson());
    return QJsonDocument(out).toJson(QJsonDocument::Compact).toStdString();
}

// A row as text; a row without its own form stands for the line's.
std::string rowText(const ScheduleRowData &r, const QString &lineType)
{
    QVariantMap map = r.toMap();
    if (r.formType.isEmpty())
        map.insert("formType", lineType);
    map.insert("frequencyType", toName(r.frequencyType));
    map.insert("foodRelation", toName(r.foodRelation));
    return QJsonDocument(QJsonObject::fromVariantMap(map)).toJson(QJsonDocument::Compact).toStdString();
}

} // namespace

TEST(MedicineLineRows, EveryStoredFormRoundTripsThroughRowsAndTheWrittenLine)
{
    struct Case
    {
        const char *name;
        Medicine line;
    };
    const QList<Case> cases = {
        {"tablet json", lineWithSchedules("Tab.", {json(R"({"type":"tablet","timing":[1,0,-21],"unit":"টি",
            "duration_value":"৭","duration_unit":"দিন","food_relation":"beforeMeal30","custom_texts":{"1":"জ্বর হলে"},
            "show_tarapor":false})"), json(R"({"type":"tablet","timing":[0,0,1],"unit":"টি","duration_value":"",
            "duration_unit":"চলবে","show_tarapor":true,"frequency_type":"weekdays","daysOfWeek":[1,5]})")})},
        {"syrup json", lineWithSchedules("Syp.", {json(R"({"type":"syrup","timing":[2,2,2],"unit":"চামচ",
            "duration_value":"৫","duration_unit":"দিন"})")})},
        {"insulin json", lineWithSchedules("Insulin", {json(R"({"type":"insulin","timing":[10,-4,8],"unit":"ইউনিট",
            "route":"SC","duration_value":"","duration_unit":"চলবে","basal_dose":12})")})},
        {"injection json", lineWithSchedules("Inj.", {json(R"({"type":"injection","frequency":"দিনে ২ বার",
            "quantity":"২","unit":"অ্যাম্পুল","route":"মাংসে","duration_value":"৩","duration_unit":"দিন"})")})},
        {"iv json", lineWithSchedules("IV Infusion", {json(R"({"type":"injection_iv","frequency":"দিনে ১ বার",
            "quantity":"1","unit":"ব্যাগ","route":"শিরায়","dilution":"NS 100 ml","infusion_rate":"20 ফোঁটা",
            "duration_value":"১","duration_unit":"দিন"})")})},
        {"topical json", lineWithSchedules("Cream", {json(R"({"type":"topical","frequency":"দিনে ২ বার",
            "area":"আক্রান্ত স্থানে","method":"পাতলা করে লাগাবেন","duration_value":"১৪","duration_unit":"দিন"})")})},
        {"nasal json", lineWithSchedules("Eye Drops", {json(R"({"type":"nasal","frequency":"দিনে ৪ বার",
            "target":"উভয় চোখে","quantity":"১","unit":"ফোঁটা","duration_value":"৭","duration_unit":"দিন"})")})},
        {"inhaler json", lineWithSchedules("Inhaler", {json(R"({"type":"inhaler","frequency":"দিনে ২ বার",
            "device":"MDI","interval_pattern":"MDI","puffs":"২","unit":"পাফ","place":"মুখে","duration_value":"১","duration_unit":"মাস"})")})},
        {"suppository json", lineWithSchedules("Supp.", {json(R"({"type":"suppository","frequency":"রাতে",
            "quantity":"১","unit":"টি","route":"মলদ্বারে","duration_value":"৩","duration_unit":"দিন"})")})},
        {"patch json", lineWithSchedules("Patch", {json(R"({"type":"patch","wear_duration_hrs":72,
            "patch_free_period_hrs":12,"rotate_site":false,"duration_value":"১","duration_unit":"মাস"})")})},
        {"plain 1+0+1", lineWithDosage("Tab.", "1+0+1", "৭ দিন")},
        {"bangla ১+০", lineWithDosage("Tab.", "১+০", "৫ দিন")},
        {"one pipe row", lineWithDosage("Tab.", "1+0+1|টি|৭ দিন|পর পর|৩|মাস|3||||1")},
        {"pipe rows", lineWithDosage("Tab.", "2+0+2|টি|৭ দিন||||3||||0||||||||0||1+0+1|টি|১ মাস||||3||||1")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const MedicineLineDraft draft = MedicineLineRows::load(c.line);
        ASSERT_FALSE(draft.rows.isEmpty());
        const Medicine written = MedicineLineRows::write(c.line, draft);
        EXPECT_EQ(written.dosage, "");
        EXPECT_EQ(written.schedules.size(), draft.rows.size());
        if (!c.line.schedules.isEmpty())
            EXPECT_EQ(schedulesJson(written), schedulesJson(c.line));

        // Reading the written line again gives the same rows, and writing those the same line.
        const MedicineLineDraft again = MedicineLineRows::load(written);
        ASSERT_EQ(again.rows.size(), draft.rows.size());
        for (int i = 0; i < draft.rows.size(); ++i)
            EXPECT_EQ(rowText(again.rows.at(i), c.line.type), rowText(draft.rows.at(i), c.line.type)) << i;
        EXPECT_EQ(again.rowCustomTexts, draft.rowCustomTexts);
        EXPECT_EQ(again.rowDaysOfWeek, draft.rowDaysOfWeek);
        EXPECT_EQ(schedulesJson(MedicineLineRows::write(written, again)), schedulesJson(written));
    }
}

TEST(MedicineLineRows, OlderDoseTextsLoadAsTheirRows)
{
    const MedicineLineDraft bangla = MedicineLineRows::load(lineWithDosage("Tab.", "১+০", "৫ দিন"));
    EXPECT_EQ(bangla.rows.first().scheduleValues, (QList<int>{1, 0, 0}));
    EXPECT_EQ(bangla.scheduleCount, 3);
    EXPECT_EQ(bangla.rows.first().durationValue, "৫");

    Medicine four = lineWithDosage("Tab.", "1+1+1+1", "Continues");
    four.tillUnit = "Weeks";
    const MedicineLineDraft d = MedicineLineRows::load(four);
    EXPECT_EQ(d.rows.first().scheduleCount, 4);
    EXPECT_EQ(d.rows.first().durationUnit, "চলবে");
    EXPECT_EQ(d.rows.first().tillUnit, "সপ্তাহ");

    const MedicineLineDraft pipes =
        MedicineLineRows::load(lineWithDosage("Tab.", "2+0+2|টি|৭ দিন||1+0+1|টি|১ মাস||"));
    ASSERT_EQ(pipes.rows.size(), 3); // a trailing "||" reads one more, empty row
    EXPECT_EQ(pipes.rows.at(2).scheduleValues, (QList<int>{0, 0, 0}));

    Medicine plain = lineWithDosage("Tab.", "1+0+1", "৭ দিন");
    plain.quantity = "টি";
    const Medicine written = MedicineLineRows::write(plain, MedicineLineRows::load(plain));
    EXPECT_EQ(written.name, "Napa");
    EXPECT_EQ(written.duration, "৭ দিন");
    EXPECT_EQ(written.schedulesDisplayString(), "১+০+১ টি (৭ দিন)");
}

TEST(MedicineLineRows, OnlyAnEmptyOrAllZeroDoseIsNoDose)
{
    struct Case
    {
        const char *dosage;
        bool noDose;
    };
    const Case cases[] = {{"", true},        {"  ", true},        {"0+0+0", true}, {"০+০+০", true},
                          {"0", true},       {"0+0+0|টি|৭ দিন", true}, {"1+0+0", false}, {"১+০+০", false},
                          {"0+0+1", false},  {"1+0+1|টি|৭ দিন", false}, {"½+0+0", false}};
    for (const Case &c : cases)
        EXPECT_EQ(MedicineLineRows::hasNoDose(lineWithDosage("Tab.", QString::fromUtf8(c.dosage))), c.noDose)
            << c.dosage;
    EXPECT_FALSE(MedicineLineRows::hasNoDose(
        lineWithSchedules("Tab.", {json(R"({"type":"tablet","timing":[0,0,0]})")})));
}

TEST(MedicineLineRows, RowsOfDifferentFormsWriteTheirOwnScheduleTypes)
{
    Medicine m = lineWithDosage("Tab.", "1+0+1", "৭ দিন");
    MedicineLineDraft d = MedicineLineRows::load(m);
    ScheduleRowData gel = MedicineLineRows::defaultRowForForm("Clear Gel");
    gel.dosageText = "দিনে ২ বার";
    d.rows.append(gel);
    d.rows.append(MedicineLineRows::defaultRowForForm("Infusion"));
    const Medicine written = MedicineLineRows::write(m, d);
    ASSERT_EQ(written.schedules.size(), 3);
    EXPECT_EQ(written.type, "Tab.");
    EXPECT_EQ(written.schedules.at(0)->type(), "tablet");
    EXPECT_EQ(written.schedules.at(1)->type(), "topical");
    EXPECT_EQ(written.schedules.at(2)->type(), "injection_iv");

    const ScheduleRowData drops = MedicineLineRows::defaultRowForForm("Drops");
    EXPECT_EQ(drops.unitType, "ফোঁটা");
    EXPECT_EQ(MedicineLineRows::defaultRowForForm("Insulin").unitType, "ইউনিট");
    EXPECT_EQ(MedicineLineRows::defaultRowForForm("Tab.").scheduleValues, (QList<int>{0, 0, 0}));
}

TEST(AdviceCodec, AnAdviceHoldingACommaSurvivesTheJoinedText)
{
    const QStringList advice{"খাওয়ার পরে", "জ্বর হলে, ব্যথা হলে", "রাতে"};
    const QString joined = AdviceCodec::join(advice);
    EXPECT_EQ(joined.count(", "), 2);
    EXPECT_EQ(AdviceCodec::split(joined), advice);
    EXPECT_EQ(AdviceCodec::split("a,b"), QStringList{"a,b"});
    EXPECT_EQ(AdviceCodec::split(""), QStringList{});
    EXPECT_EQ(AdviceCodec::splitLoose(" a ,, b ,"), (QStringList{"a", "b"}));
    EXPECT_EQ(AdviceCodec::splitLoose(joined), advice);
}
