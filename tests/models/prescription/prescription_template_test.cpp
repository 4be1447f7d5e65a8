#include "models/json_error.h"
#include "models/prescription/prescription_template.h"
#include "models/sync/record_bytes.h"

#include "support/test_support.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace orvanta;
using hoardex::HoardexValue;
using orvanta::test::Bytes;

namespace {

hoardex::HoardexImpl &registry()
{
    static hoardex::HoardexImpl engine;
    registerAdapterOnce<PrescriptionTemplateAdapter>(engine);
    return engine;
}

QJsonObject parse(const char *text)
{
    return QJsonDocument::fromJson(text).object();
}

// Every key of the backend form with a non-null value.
QJsonObject fullJson()
{
    return parse(R"({
        "id": "srv-1", "name": "Fever", "description": "d", "chief_complaint": "cc",
        "examination": "ex", "history": "hx", "diagnosis": "dx", "investigation": "inv",
        "plan": "pl", "treatment_plan": "tp",
        "medicines": [{"id": "m1", "name": "Napa", "type": "tablet"}],
        "advice_list": ["rest", "fluids"], "referral_text": "ref", "follow_up_days": 7,
        "follow_up_items": ["cbc"], "category": "general", "usage_count": 3,
        "created_at": "2026-01-02T03:04:05.006Z", "updated_at": "2026-02-03T04:05:06.007Z",
        "chief_complaint_data": [{"text": "fever", "days": 3, "flags": [true, null]}],
        "examination_data": {"bp": "120/80", "pulse": 72.5, "nested": {"a": 1}},
        "history_data": [{"text": "none"}],
        "diagnosis_data": [{"code": "A01", "note": "typhoid"}],
        "investigation_data": [{"name": "cbc"}], "risk_factor": "rf",
        "risk_factor_data": [{"name": "smoking"}], "operation_notes": "on",
        "operation_notes_data": [{"step": "1"}]
    })");
}

} // namespace

TEST(PrescriptionTemplateTest, JsonRoundTripKeepsEveryKey)
{
    const QJsonObject in = fullJson();
    const auto t = PrescriptionTemplate::fromJson(in);
    EXPECT_EQ(t->id, "srv-1");
    EXPECT_EQ(t->serverId, "srv-1");
    EXPECT_TRUE(t->isSynced);
    const QJsonObject out = t->toJson();
    EXPECT_EQ(out, in);

    const QStringList order = {"id", "name", "description", "chief_complaint", "examination", "history",
                               "diagnosis", "investigation", "plan", "treatment_plan", "medicines", "advice_list",
                               "referral_text", "follow_up_days", "follow_up_items", "category", "usage_count",
                               "created_at", "updated_at", "chief_complaint_data", "examination_data",
                               "history_data", "diagnosis_data", "investigation_data", "risk_factor",
                               "risk_factor_data", "operation_notes", "operation_notes_data"};
    // QJsonObject keeps its keys sorted, so the check is that every key is there.
    for (const QString &key : order)
        EXPECT_TRUE(out.contains(key)) << key.toStdString();
    EXPECT_EQ(out.size(), order.size());
}

TEST(PrescriptionTemplateTest, FromJsonReadsLooseBackendValues)
{
    const auto bare = PrescriptionTemplate::fromJson(QJsonObject());
    EXPECT_EQ(bare->id, "");
    EXPECT_FALSE(bare->serverId);
    EXPECT_FALSE(bare->toJson().contains("id"));
    EXPECT_EQ(bare->toJson().value("updated_at"), QJsonValue());
    EXPECT_EQ(bare->usageCount, 0);
    EXPECT_TRUE(bare->medicines.isEmpty());
    EXPECT_TRUE(bare->getMedicines().isEmpty());
    EXPECT_TRUE(bare->createdAt.isValid());

    const auto numeric = PrescriptionTemplate::fromJson(parse(R"({"id": 42})"));
    EXPECT_EQ(numeric->id, "42");
    EXPECT_EQ(numeric->serverId, "42");

    const struct { const char *json; std::optional<qint64> days; } followUps[] = {
        {R"({"follow_up_days": 14})", 14},      {R"({"follow_up_days": "14"})", 14},
        {R"({"follow_up_days": " -3 "})", -3},  {R"({"follow_up_days": "0x10"})", 16},
        {R"({"follow_up_days": 14.5})", {}},    {R"({"follow_up_days": "two"})", {}},
        {R"({"follow_up_days": null})", {}},
    };
    for (const auto &c : followUps)
        EXPECT_EQ(PrescriptionTemplate::fromJson(parse(c.json))->followUpInDays, c.days) << c.json;

    const auto loose = PrescriptionTemplate::fromJson(parse(R"({
        "advice_list": ["a", 1, null, "b"], "examination_data": "text",
        "follow_up_items": ["x", 2, true],
        "diagnosis_data": [{"code": 10, "note": null}, "dropped", 5]
    })"));
    EXPECT_EQ(loose->adviceList, QStringList({"a", "b"}));
    EXPECT_FALSE(loose->examinationData);
    EXPECT_EQ(loose->followUpItems, QStringList({"x", "2", "true"}));
    ASSERT_TRUE(loose->diagnosisData);
    ASSERT_EQ(loose->diagnosisData->size(), 1);
    EXPECT_EQ(loose->diagnosisData->at(0).value("code"), "10");
    EXPECT_EQ(loose->diagnosisData->at(0).value("note"), "");
}

TEST(PrescriptionTemplateTest, FromJsonRejectsValuesOfTheWrongKind)
{
    for (const char *json : {R"({"usage_count": "3"})", R"({"usage_count": 1.5})", R"({"name": 5})",
                             R"({"plan": []})", R"({"medicines": [1]})", R"({"medicines": {}})",
                             R"({"advice_list": "a"})", R"({"created_at": "yesterday"})",
                             R"({"updated_at": 5})", R"({"history_data": [[]]})",
                             R"({"operation_notes_data": ["x"]})", R"({"diagnosis_data": {}})"}) {
        EXPECT_THROW(PrescriptionTemplate::fromJson(parse(json)), FormatError) << json;
    }
}

TEST(PrescriptionTemplateTest, FromPrescriptionDataStartsNewAndIncrementUsageCounts)
{
    Medicine m;
    m.id = "m1";
    m.name = "Napa";
    m.dosage = "1+0+1";
    const auto t = PrescriptionTemplate::fromPrescriptionData(
        {.id = "100", .name = "T", .chiefComplaint = "cc", .medicines = {m}, .adviceList = {"rest"},
         .followUpInDays = 5, .operationNotes = "ot"});
    EXPECT_EQ(t->usageCount, 0);
    EXPECT_FALSE(t->isSynced);
    EXPECT_FALSE(t->updatedAt);
    EXPECT_FALSE(t->serverId);
    EXPECT_FALSE(t->description);
    EXPECT_TRUE(t->createdAt.isValid());
    EXPECT_EQ(t->operationNotes, "ot");
    ASSERT_EQ(t->medicines.size(), 1);
    EXPECT_EQ(t->medicines[0], m.toJson());
    const QList<Medicine> back = t->getMedicines();
    ASSERT_EQ(back.size(), 1);
    EXPECT_EQ(back[0].toJson(), m.toJson());

    t->incrementUsage();
    const QDateTime first = *t->updatedAt;
    t->incrementUsage();
    EXPECT_EQ(t->usageCount, 2);
    EXPECT_GE(*t->updatedAt, first);
    EXPECT_GE(*t->updatedAt, t->createdAt);
}

TEST(PrescriptionTemplateTest, GetMedicinesFailsOnALineTheReaderRejects)
{
    auto t = std::make_shared<PrescriptionTemplate>();
    t->medicines = {parse(R"({"id": "m1", "name": 5})")};
    EXPECT_ANY_THROW(t->getMedicines());
}

TEST(PrescriptionTemplateTest, StoredBytesRoundTripKeepsEveryField)
{
    const auto t = PrescriptionTemplate::fromJson(fullJson());
    t->id = "local-1";
    const auto back = test::decode(registry(), test::encode(registry(), HoardexValue(t))).as<PrescriptionTemplate>();
    EXPECT_EQ(back->id, "local-1");
    EXPECT_TRUE(back->isSynced);
    EXPECT_EQ(back->createdAt, t->createdAt);
    EXPECT_EQ(back->updatedAt, t->updatedAt);
    EXPECT_EQ(back->toJson(), t->toJson());
    EXPECT_EQ(back->diagnosisData, t->diagnosisData);

    // Absent optionals stay absent.
    auto bare = PrescriptionTemplate::fromPrescriptionData({.id = "1", .name = "n"});
    const auto bareBack = test::decode(registry(), test::encode(registry(), HoardexValue(bare))).as<PrescriptionTemplate>();
    EXPECT_EQ(bareBack->toJson(), bare->toJson());
    EXPECT_FALSE(bareBack->followUpItems);
    EXPECT_FALSE(bareBack->examinationData);
}

namespace {

// Indices 0..21 as an old record wrote them, before 22..29 existed.
Bytes oldRecord(const QDateTime &created)
{
    Bytes b;
    b.u8(15 + 32).u8(22);
    b.field(0).text("id1").field(1).text("Name");
    for (int i = 2; i <= 7; ++i)
        b.field(i).text(QStringLiteral("s%1").arg(i));
    b.field(8).u8(10).u32(1).u8(11).u32(1).text("name").text("Napa");  // list of one map
    b.field(9).textList({"rest"});
    b.field(10).null().field(11).integer(7).field(12).dateTime(created).field(13).null();
    b.field(14).boolean(true).field(15).text("cat").field(16).integer(4);
    b.field(17).null().field(18).u8(11).u32(1).text("bp").text("120");
    b.field(19).null();
    b.field(20).u8(10).u32(1).u8(11).u32(1).text("code").text("A01");
    b.field(21).null();
    return b;
}

} // namespace

TEST(PrescriptionTemplateTest, HandBuiltBytesProveTheFieldNumbering)
{
    const QDateTime created = QDateTime::fromMSecsSinceEpoch(1700000000000, Qt::UTC);
    const auto t = test::decode(registry(), oldRecord(created).bytes()).as<PrescriptionTemplate>();
    EXPECT_EQ(t->id, "id1");
    EXPECT_EQ(t->name, "Name");
    EXPECT_EQ(t->description, "s2");
    EXPECT_EQ(t->chiefComplaint, "s3");
    EXPECT_EQ(t->investigation, "s7");
    ASSERT_EQ(t->medicines.size(), 1);
    EXPECT_EQ(t->medicines[0].value("name"), "Napa");
    EXPECT_EQ(t->adviceList, QStringList({"rest"}));
    EXPECT_FALSE(t->referralText);
    EXPECT_EQ(t->followUpInDays, 7);
    EXPECT_EQ(t->createdAt, created);
    EXPECT_TRUE(t->isSynced);
    EXPECT_EQ(t->category, "cat");
    EXPECT_EQ(t->usageCount, 4);
    EXPECT_EQ(t->examinationData, parse(R"({"bp": "120"})"));
    ASSERT_TRUE(t->diagnosisData);
    EXPECT_EQ(t->diagnosisData->at(0).value("code"), "A01");
    // Fields added later read as absent.
    EXPECT_FALSE(t->plan);
    EXPECT_FALSE(t->treatmentPlan);
    EXPECT_FALSE(t->riskFactor);
    EXPECT_FALSE(t->riskFactorData);
    EXPECT_FALSE(t->operationNotes);
    EXPECT_FALSE(t->operationNotesData);
    EXPECT_FALSE(t->followUpItems);
    EXPECT_FALSE(t->serverId);

    // The writer puts 30 fields first and 22, 23 right after 7.
    t->plan = "p";
    t->treatmentPlan = "tp";
    const QByteArray written = test::encode(registry(), HoardexValue(t));
    Bytes prefix;
    prefix.u8(15 + 32).u8(30).field(0).text("id1").field(1).text("Name");
    for (int i = 2; i <= 7; ++i)
        prefix.field(i).text(QStringLiteral("s%1").arg(i));
    prefix.field(22).text("p").field(23).text("tp").field(8);
    EXPECT_TRUE(written.startsWith(prefix.bytes())) << written.toHex(' ').toStdString();
    EXPECT_TRUE(written.endsWith(Bytes().field(28).null().field(29).null().bytes()));
}

TEST(PrescriptionTemplateTest, StoredRecordMissingARequiredFieldFailsToRead)
{
    Bytes b;
    b.u8(15 + 32).u8(1).field(0).text("id1");
    EXPECT_THROW(test::decode(registry(), b.bytes()), hoardex::HoardexTypeError);
}
