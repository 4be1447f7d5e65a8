#include "models/prescription/saved_prescription.h"
#include "models/sync/record_bytes.h"
#include "utils/parse_failure_logger.h"

#include "support/test_support.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

using namespace orvanta;
using hoardex::HoardexValue;
using orvanta::test::Bytes;

namespace {

const QDateTime kT0 = QDateTime::fromMSecsSinceEpoch(1700000000000, Qt::UTC);

void registerBoth(hoardex::TypeRegistryImpl &r)
{
    registerAdapterOnce<SavedPrescriptionAdapter>(r);
    registerAdapterOnce<SavedMedicineAdapter>(r);
}

hoardex::HoardexImpl &registry()
{
    static hoardex::HoardexImpl engine;
    registerBoth(engine);
    return engine;
}

class SavedPrescriptionTest : public ::testing::Test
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

SavedPrescription::CreateInputs inputs()
{
    return SavedPrescription::CreateInputs{
        .id = "rx-1",
        .patientInfo = PrescriptionPatientInfo("Rahim", "40 y", "Male", "2024-03-07", "P-7",
                                               {.internalPatientId = "db-7", .phone = "017", .bloodGroup = "B+",
                                                .address = "Dhaka"}),
        .clinicalData = {},
        .medicines = {},
        .advice = {"rest"},
        .discountAmount = {},
        .discountEnabled = {},
        .doctorName = {},
        .doctorQualification = {},
        .doctorRegistration = {},
        .doctorSpecialization = {},
        .followUpDate = {},
        .followUpItems = {},
        .referralSelectionsJson = {},
        .referralText = {},
    };
}

// A record with every optional field present, each with a distinct value.
std::shared_ptr<SavedPrescription> fullRecord()
{
    auto p = std::make_shared<SavedPrescription>();
    p->id = "rx-1";
    p->patientName = "Rahim";
    p->patientId = "P-7";
    p->internalPatientId = "db-7";
    p->age = "40 y";
    p->gender = "Male";
    p->phone = "017";
    p->bloodGroup = "B+";
    p->address = "Dhaka";
    p->createdAt = kT0;
    p->updatedAt = kT0.addSecs(60);
    p->chiefComplaint = "Fever";
    p->examination = "BP 120/80";
    p->history = "none";
    p->diagnosis = "Malaria";
    p->investigation = "CBC";
    p->plan = "plan";
    p->treatmentPlan = "tp";
    p->comorbidities = "DM";
    p->comorbiditiesDataJson = "[{\"name\":\"DM\"}]";
    p->otNotes = "ot";
    p->otNotesDataJson = "[]";
    p->riskFactor = "smoker";
    p->riskFactorDataJson = "[{}]";
    p->referralSelectionsJson = "{\"a\":1}";
    Medicine drug;
    drug.id = "m1";
    drug.name = "Napa";
    p->medicines = {SavedMedicine::fromMedicine(drug), SavedMedicine::fromMedicine(Medicine::note("n1"))};
    p->advice = {"rest", "water"};
    p->followUpDate = kT0.addDays(7);
    p->referralText = "to cardiology";
    p->followUpItems = QStringList{"ECG"};
    p->doctorName = "Dr. A";
    p->doctorRegistration = "A-1";
    p->doctorSpecialization = "Medicine";
    p->doctorQualification = "MBBS";
    p->chiefComplaintDataJson = "[{\"name\":\"Fever\"}]";
    p->investigationDataJson = "[{\"name\":\"CBC\"}]";
    p->examinationDataJson = "{\"preview\":\"BP\"}";
    p->historyDataJson = "[]";
    p->diagnosisDataJson = "[{\"name\":\"Malaria\"}]";
    p->pastReportDataJson = "[{\"label\":\"Hb\"}]";
    p->systemicEnquiry = "se";
    p->systemicEnquiryDataJson = "[]";
    p->notes = "notes";
    p->discountEnabled = true;
    p->discountAmount = "10%";
    p->prescriptionUuid = "123456789";
    p->qrString = SavedPrescription::qrPayload("123456789");
    p->syncStatus = true;
    p->lastSyncedAt = kT0.addSecs(120);
    p->serverId = "srv-9";
    p->schemaVersion = 2;
    return p;
}

} // namespace

TEST(SavedPrescriptionNumber, NineDigitsFromTheSecureSourceAndAnOrderedQrPayload)
{
    QSet<QString> seen;
    for (int i = 0; i < 200; ++i) {
        const QString n = SavedPrescription::_generateLocalPrescriptionUuid();
        ASSERT_TRUE(QRegularExpression("^[1-9][0-9]{8}$").match(n).hasMatch()) << n.toStdString();
        seen.insert(n);
    }
    EXPECT_GT(seen.size(), 195);  // fresh draws, not a fixed or slow-moving value

    EXPECT_EQ(SavedPrescription::qrPayload("123456789").toStdString(),
              R"({"type":"rx_lookup","uuid":"123456789","app":"orvanta","v":2})");
}

TEST_F(SavedPrescriptionTest, CreateCopiesInputsAndDrawsAFreshNumber)
{
    SavedPrescription::CreateInputs in = inputs();
    in.clinicalData.historyData = ClinicalEntryList{};
    in.clinicalData.diagnosisData = QList<DiagnosisEntry>{{{"name", "Malaria"}}};
    in.clinicalData.examinationData = ClinicalEntry{{"bp", "120/80"}};
    const auto a = SavedPrescription::create(in);
    const auto b = SavedPrescription::create(in);
    EXPECT_NE(a->prescriptionUuid, b->prescriptionUuid);
    EXPECT_EQ(a->qrString, SavedPrescription::qrPayload(*a->prescriptionUuid));
    EXPECT_EQ(a->patientName, "Rahim");
    EXPECT_EQ(a->internalPatientId, "db-7");
    EXPECT_EQ(a->address, "Dhaka");
    EXPECT_FALSE(a->plan);
    EXPECT_EQ(a->systemicEnquiry, "");
    EXPECT_FALSE(a->pastReportDataJson);
    EXPECT_EQ(a->historyDataJson, "[]");
    EXPECT_FALSE(a->chiefComplaintDataJson);
    EXPECT_EQ(a->diagnosisDataJson, R"([{"name":"Malaria"}])");
    EXPECT_EQ(a->examinationDataJson, R"({"bp":"120/80"})");
    EXPECT_FALSE(a->syncStatus);
    EXPECT_EQ(a->schemaVersion, 2);
    EXPECT_FALSE(a->updatedAt);
}

TEST_F(SavedPrescriptionTest, TwoMedicineLinesAreNestedRecordsInFieldFifteen)
{
    const auto p = fullRecord();
    const QByteArray bytes = test::encode(registry(), HoardexValue(p));
    ASSERT_EQ(quint8(bytes[0]), 32);
    ASSERT_EQ(quint8(bytes[1]), 51);

    // Field 15 follows field 50 in the write order; find it by its exact bytes.
    Bytes listHead;
    listHead.field(50).text(*p->referralSelectionsJson).field(15).u8(10).u32(2).u8(33).u8(26);
    EXPECT_TRUE(bytes.contains(listHead.bytes()));
}

TEST_F(SavedPrescriptionTest, WritesFiftyOneNumberedFieldsInDeclarationOrder)
{
    auto p = fullRecord();
    p->medicines.clear();
    Bytes e;
    e.u8(32).u8(51);
    e.field(0).text("rx-1").field(1).text("Rahim").field(2).text("P-7").field(35).text("db-7");
    e.field(3).text("40 y").field(4).text("Male").field(5).text("017").field(6).text("B+").field(7).text("Dhaka");
    e.field(8).dateTime(kT0).field(9).dateTime(kT0.addSecs(60));
    e.field(10).text("Fever").field(11).text("BP 120/80").field(12).text("none").field(13).text("Malaria");
    e.field(14).text("CBC").field(42).text("plan").field(43).text("tp").field(44).text("DM");
    e.field(45).text(*p->comorbiditiesDataJson).field(46).text("ot").field(47).text("[]");
    e.field(48).text("smoker").field(49).text("[{}]").field(50).text(*p->referralSelectionsJson);
    e.field(15).u8(10).u32(0).field(16).textList({"rest", "water"}).field(17).dateTime(kT0.addDays(7));
    e.field(18).text("to cardiology").field(29).textList({"ECG"});
    e.field(19).text("Dr. A").field(20).text("A-1").field(21).text("Medicine").field(22).text("MBBS");
    e.field(23).text(*p->chiefComplaintDataJson).field(24).text(*p->investigationDataJson);
    e.field(25).text(*p->examinationDataJson).field(26).text("[]").field(27).text(*p->diagnosisDataJson);
    e.field(28).text(*p->pastReportDataJson).field(36).text("se").field(37).text("[]").field(38).text("notes");
    e.field(39).boolean(true).field(40).text("10%").field(30).text("123456789").field(34).text(*p->qrString);
    e.field(31).boolean(true).field(32).dateTime(kT0.addSecs(120)).field(33).text("srv-9").field(41).integer(2);
    EXPECT_EQ(test::encode(registry(), HoardexValue(p)).toHex(' ').toStdString(), e.bytes().toHex(' ').toStdString());

    // Absent optional fields are written as null under their own index.
    auto bare = std::make_shared<SavedPrescription>();
    bare->createdAt = kT0;
    const QByteArray bareBytes = test::encode(registry(), HoardexValue(bare));
    Bytes nullPlan;
    nullPlan.field(14).text("").field(42).null().field(43).null();
    EXPECT_TRUE(bareBytes.contains(nullPlan.bytes()));
}

TEST_F(SavedPrescriptionTest, HandBuiltPayloadReadsIntoTheNumberedFields)
{
    // Fields written out of index order, as the adapter does, and one unknown index.
    Bytes b;
    b.u8(32).u8(20);
    b.field(0).text("rx-1").field(1).text("Rahim").field(2).text("P-7").field(35).text("db-7");
    b.field(3).text("40 y").field(4).text("Male").field(8).dateTime(kT0);
    b.field(10).text("cc").field(11).text("ex").field(12).text("hx").field(13).text("dx").field(14).text("ix");
    b.field(42).text("plan").field(15).u8(10).u32(0).field(16).textList({"rest"});
    b.field(29).textList({"ECG"}).field(30).text("987654321").field(31).boolean(true);
    b.field(41).integer(2).field(200).text("ignored");
    const auto p = test::decode(registry(), b.bytes()).as<SavedPrescription>();
    EXPECT_EQ(p->internalPatientId, "db-7");
    EXPECT_EQ(p->createdAt, kT0);
    EXPECT_EQ(p->investigation, "ix");
    EXPECT_EQ(p->plan, "plan");
    EXPECT_EQ(p->advice, QStringList{"rest"});
    EXPECT_EQ(p->followUpItems, QStringList{"ECG"});
    EXPECT_EQ(p->prescriptionUuid, "987654321");
    EXPECT_TRUE(p->syncStatus);
    EXPECT_EQ(p->schemaVersion, 2);
    EXPECT_FALSE(p->phone);

    // Written back, the same record gives the same fields again.
    const auto again = test::decode(registry(), test::encode(registry(), HoardexValue(p))).as<SavedPrescription>();
    EXPECT_EQ(again->prescriptionUuid, "987654321");
    EXPECT_EQ(again->followUpItems, QStringList{"ECG"});
}

TEST_F(SavedPrescriptionTest, MissingSchemaVersionStaysAbsentAndMissingSyncStatusFails)
{
    auto payload = [](bool withSync, bool withSchema) {
        Bytes b;
        b.u8(32).u8(13 + (withSync ? 1 : 0) + (withSchema ? 1 : 0));
        b.field(0).text("rx").field(1).text("n").field(2).text("p").field(3).text("a").field(4).text("g");
        b.field(8).dateTime(kT0).field(10).text("").field(11).text("").field(12).text("").field(13).text("");
        b.field(14).text("").field(15).u8(10).u32(0).field(16).textList({});
        if (withSync)
            b.field(31).boolean(false);
        if (withSchema)
            b.field(41).integer(2);
        return b.bytes();
    };
    EXPECT_FALSE(test::decode(registry(), payload(true, false)).as<SavedPrescription>()->schemaVersion);
    EXPECT_THROW(test::decode(registry(), payload(false, true)), hoardex::HoardexTypeError);
}

TEST_F(SavedPrescriptionTest, EveryFieldSurvivesABox)
{
    hoardex::HoardexImpl engine;
    engine.init(dir.path());
    registerBoth(engine);
    registerBoth(engine);  // guarded: a second registration is skipped
    const auto p = fullRecord();
    const QByteArray written = test::encode(engine, HoardexValue(p));
    {
        auto box = test::run(engine.openBox<SavedPrescription>("prescriptions"));
        test::run(box->put(QStringLiteral("rx-1"), p));
        test::run(box->close());
    }
    auto box = test::run(engine.openBox<SavedPrescription>("prescriptions"));
    const auto back = box->get(QStringLiteral("rx-1"));
    ASSERT_TRUE(back);
    // Byte-identical re-encoding proves every field came back with its value and kind.
    EXPECT_EQ(test::encode(engine, HoardexValue(back)).toHex().toStdString(), written.toHex().toStdString());
    EXPECT_EQ(back->medicines.size(), 2);
    EXPECT_TRUE(back->medicines[1]->isNote());
    EXPECT_EQ(back->discountEnabled, true);
    EXPECT_EQ(back->lastSyncedAt, kT0.addSecs(120));
}

TEST_F(SavedPrescriptionTest, BrokenStoredJsonIsAbsentAndLoggedOnce)
{
    auto p = fullRecord();
    p->historyDataJson = "[{broken";
    const ClinicalData cd = p->toClinicalData();
    EXPECT_FALSE(cd.historyData);
    ASSERT_TRUE(cd.comorbiditiesData);
    EXPECT_EQ(cd.comorbiditiesData->at(0).value("name"), "DM");
    EXPECT_EQ(cd.pastReportData.size(), 1);
    const auto logged = ParseFailureLogger::recent();
    ASSERT_EQ(logged.size(), 1);
    EXPECT_EQ(logged[0].value("field"), "historyDataJson");
    EXPECT_EQ(logged[0].value("source"), "SavedPrescription");
    EXPECT_EQ(logged[0].value("recordId"), "rx-1");
}

TEST_F(SavedPrescriptionTest, LenientParsersByKind)
{
    using SP = SavedPrescription;
    EXPECT_FALSE(SP::_parseJsonListData(std::nullopt, "f"));
    EXPECT_FALSE(SP::_parseJsonListData(QString("\"text\""), "f"));  // a quoted string: absent, no log
    EXPECT_TRUE(ParseFailureLogger::recent().isEmpty());

    const auto list = SP::_parseJsonListData(QString(R"([{"a":1},5])"), "f");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->size(), 2);
    EXPECT_TRUE(list->at(1).isEmpty());

    for (const char *unexpected : {"5", "true", "{}", "null"})
        EXPECT_FALSE(SP::_parseJsonListData(QString(unexpected), "")) << unexpected;
    const auto logged = ParseFailureLogger::recent();
    ASSERT_EQ(logged.size(), 4);
    EXPECT_EQ(logged[0].value("field"), "jsonList");
    EXPECT_TRUE(logged[0].value("error").toString().startsWith("unexpected type "));

    EXPECT_EQ(SP::_parseJsonMapData(QString("\"soft abdomen\"")), (ClinicalEntry{{"text", "soft abdomen"}}));
    EXPECT_FALSE(SP::_parseJsonMapData(QString("[]")));
    const auto dx = SP::_parseJsonDiagnosisData(QString(R"([{"name":"X","timeValue":3,"note":null}])"));
    ASSERT_TRUE(dx);
    EXPECT_EQ(dx->at(0), (DiagnosisEntry{{"name", "X"}, {"timeValue", "3"}, {"note", ""}}));
}

TEST_F(SavedPrescriptionTest, PreviewsOfRebuiltSections)
{
    EXPECT_EQ(SavedPrescription::_formatDiagnosisPreview(
                  {{{"query", "true"}, {"name", "Malaria"}, {"timeValue", "3"}, {"timeUnit", "Days"}, {"note", ""}}})
                  .toStdString(),
              "• ? Malaria  (3 days)");
    EXPECT_EQ(SavedPrescription::_formatInvestigationPreview(
                  {{{"name", "CBC"}, {"value", "normal"}, {"note", "fasting"}}, {{"name", "ESR"}}})
                  .toStdString(),
              "• CBC - normal (fasting)\n• ESR");

    // Text only, no stored entries: the text is rebuilt into entries and shown as a preview.
    auto p = fullRecord();
    p->diagnosisDataJson.reset();
    p->diagnosis = "Malaria, Fever";
    const ClinicalData cd = p->toClinicalData();
    ASSERT_TRUE(cd.diagnosisData);
    EXPECT_EQ(cd.diagnosisData->size(), 2);
    EXPECT_EQ(cd.diagnosis.toStdString(), "• Malaria\n• Fever");
}

TEST_F(SavedPrescriptionTest, ConversionsBackToTheWorkspace)
{
    auto p = fullRecord();
    p->createdAt = QDateTime(QDate(2024, 3, 7), QTime(9, 5));
    const PrescriptionPatientInfo info = p->toPatientInfo();
    EXPECT_EQ(info.date(), "2024-03-07");
    EXPECT_EQ(info.internalPatientId(), "db-7");
    EXPECT_FALSE(info.email());

    Medicine d2;
    d2.id = "m2";
    p->medicines.append(SavedMedicine::fromMedicine(d2));
    const auto drugs = p->toDrugList();
    ASSERT_EQ(drugs.size(), 2);
    EXPECT_EQ(drugs[0].id, "m1");
    EXPECT_EQ(drugs[1].id, "m2");
    EXPECT_EQ(p->toMedicineList().size(), 3);

    p->chiefComplaintDataJson = R"([{"name":"Fever"},{"name":""},{}])";
    EXPECT_EQ(p->chiefComplaintList(), QStringList{"Fever"});
    p->chiefComplaintDataJson.reset();
    p->chiefComplaint = " Fever ,  cough ,";
    EXPECT_EQ(p->chiefComplaintList(), (QStringList{"Fever", "cough"}));
    p->chiefComplaint.clear();
    EXPECT_TRUE(p->chiefComplaintList().isEmpty());
}

TEST(PrescriptionType, NamesAndTextForm)
{
    EXPECT_EQ(toString(PrescriptionType::indoor), "PrescriptionType.indoor");
    EXPECT_EQ(prescriptionTypeFromName("indoor"), PrescriptionType::indoor);
    EXPECT_EQ(prescriptionTypeFromName("ward"), PrescriptionType::outdoor);
}
