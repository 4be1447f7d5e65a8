#include "models/appointment/appointment.h"
#include "models/examination/appointment_examination_snapshot.h"
#include "models/examination/custom_exam_layout.h"
#include "models/sync/record_bytes.h"
#include "models/appointment/appointment_vitals_mapper.h"

#include "hoardex/crypto/hoardex_aes_cipher.h"
#include "hoardex/hoardex_error.h"
#include "support/test_support.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace orvanta;
using hoardex::HoardexValue;
using orvanta::test::Bytes;

namespace {

const QDateTime kT0 = QDateTime::fromMSecsSinceEpoch(1700000000000, Qt::UTC);

hoardex::HoardexImpl &registry()
{
    static hoardex::HoardexImpl engine;
    registerAdapterOnce<CustomExamLayoutAdapter>(engine);
    return engine;
}

std::string hex(const QByteArray &b) { return b.toHex(' ').toStdString(); }

const char *kLayout = R"({"tabs":[{"id":"t1","name":"Knee","groups":[{"id":"g1","items":[{"key":"effusion"}]}]}]})";

} // namespace

TEST(CustomExamLayoutAdapter, FiveFieldsAndReadDefaults)
{
    CustomExamLayout l("cel_1700000000000", "Ortho", 2, kLayout, kT0);
    Bytes b;
    b.u8(88 + 32).u8(5).field(0).text("cel_1700000000000").field(1).text("Ortho").field(2).text(kLayout);
    b.field(3).integer(2).field(4).dateTime(kT0);
    EXPECT_EQ(hex(test::encode(registry(), HoardexValue(std::make_shared<CustomExamLayout>(l)))), hex(b.bytes()));
    auto back = test::decode(registry(), b.bytes()).as<CustomExamLayout>();
    EXPECT_EQ(back->layoutJson, QString::fromUtf8(kLayout));
    EXPECT_EQ(back->sortOrder, 2);
    EXPECT_EQ(back->updatedAt, kT0);

    const QDateTime before = QDateTime::currentDateTime();
    Bytes two;
    two.u8(88 + 32).u8(2).field(0).text("cel_2").field(1).text("Mine");
    auto partial = test::decode(registry(), two.bytes()).as<CustomExamLayout>();
    EXPECT_EQ(partial->layoutJson, QStringLiteral("{}"));
    EXPECT_EQ(partial->sortOrder, 0);
    EXPECT_GE(partial->updatedAt, before);
    EXPECT_TRUE(partial->tree().tabs.isEmpty());

    Bytes none;
    none.u8(88 + 32).u8(0);
    auto bare = test::decode(registry(), none.bytes()).as<CustomExamLayout>();
    EXPECT_EQ(bare->id, QStringLiteral(""));
    EXPECT_EQ(bare->name, QStringLiteral("Custom Exam"));

    Bytes wrong;
    wrong.u8(88 + 32).u8(1).field(3).text("2");
    EXPECT_THROW(test::decode(registry(), wrong.bytes()), hoardex::HoardexTypeError);
    Bytes cut;
    cut.u8(88 + 32).u8(5).field(0).text("x");
    EXPECT_THROW(test::decode(registry(), cut.bytes()), hoardex::HoardexRangeError);
}

TEST(CustomExamLayout, TreeGetterAndSetter)
{
    CustomExamLayout l("cel_1", "Ortho", 0, kLayout, kT0);
    const CustomExamLayoutTree tree = l.tree();
    ASSERT_EQ(tree.tabs.size(), 1);
    EXPECT_EQ(tree.tabs[0].name, QStringLiteral("Knee"));
    EXPECT_EQ(tree.toJson(), QJsonDocument::fromJson(kLayout).object());

    for (const char *text : {"[1,2]", "not json", "", R"({"tabs":"x"})", R"({"tabs":[{"id":5}]})",
                             R"({"tabs":[{"id":"a","groups":[1]}]})"}) {
        SCOPED_TRACE(text);
        CustomExamLayout odd("cel_2", "Odd", 0, text, kT0);
        EXPECT_TRUE(odd.tree().tabs.isEmpty());
        EXPECT_EQ(odd.layoutJson, QString::fromUtf8(text));  // kept until the setter runs
    }
    // Entries that are not objects are skipped, the rest read.
    EXPECT_EQ(CustomExamLayoutTree::fromJsonString(R"({"tabs":[1,{"id":"t","name":"N"}]})").tabs.size(), 1);

    CustomExamLayout odd("cel_3", "Odd", 0, "[1]", kT0);
    odd.setTree(CustomExamLayoutTree());
    EXPECT_EQ(odd.layoutJson, QStringLiteral(R"({"tabs":[]})"));
    EXPECT_EQ(odd.updatedAt, kT0);
    odd.setTree(tree);
    EXPECT_EQ(QJsonDocument::fromJson(odd.layoutJson.toUtf8()).object(), QJsonDocument::fromJson(kLayout).object());
}

TEST(CustomExamLayout, StoredInAnEncryptedBoxAndReadAfterReopening)
{
    test::TempDir dir;
    hoardex::HoardexImpl engine;
    engine.init(dir.path());
    registerAdapterOnce<CustomExamLayoutAdapter>(engine);
    const auto cipher = std::make_shared<hoardex::HoardexAesCipher>(QByteArray(32, '\x01'));
    auto box = test::run(engine.openBox<CustomExamLayout>(QStringLiteral("custom_exam_layouts"), cipher));
    auto l = std::make_shared<CustomExamLayout>("cel_1", "Ortho", 0);
    test::run(box->put(l->id, l));
    CustomExamLayoutTree tree = CustomExamLayoutTree::fromJsonString(kLayout);
    l->setTree(tree);
    test::run(l->save());
    test::run(box->close());
    box = test::run(engine.openBox<CustomExamLayout>(QStringLiteral("custom_exam_layouts"), cipher));
    auto back = box->get(QStringLiteral("cel_1"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->tree().toJson(), tree.toJson());
    test::run(box->close());
}

// ---- Appointment examination snapshot --------------------------------------------------------

namespace {

Appointment appointment(const char *extra)
{
    QByteArray json = R"({"id": 1, "created_at": "2024-01-01T10:00:00", "updated_at": "2024-01-01T10:00:00")";
    if (*extra)
        json += QByteArray(", ") + extra;
    json += "}";
    return Appointment::fromJson(QJsonDocument::fromJson(json).object());
}

} // namespace

TEST(AppointmentExaminationSnapshot, EmptyAppointmentGivesTheEmptySnapshot)
{
    const auto s = AppointmentExaminationSnapshot::fromAppointment(appointment(""));
    EXPECT_TRUE(s.isEmpty());
    EXPECT_FALSE(s.isNotEmpty());
    EXPECT_EQ(&AppointmentExaminationSnapshot::empty(), &AppointmentExaminationSnapshot::empty());
    EXPECT_EQ(s.toClinicalExaminationData(),
              (QVariantMap{{"examination", QVariantMap()}, {"preview", QString()}}));
    // A vitals map holding nothing this mapper reads gives nothing, flat fields ignored.
    EXPECT_TRUE(AppointmentExaminationSnapshot::fromAppointment(
                    appointment(R"("pulse": 80, "vitals_examination": {"other": 1})"))
                    .isEmpty());
}

TEST(AppointmentExaminationSnapshot, FlatFieldsWhenThereIsNoVitalsMap)
{
    const auto s = AppointmentExaminationSnapshot::fromAppointment(
        appointment(R"("pulse": 80, "height": 170, "blood_pressure_systolic": 120, "vitals_examination": {})"));
    EXPECT_EQ(s.examination, (QVariantMap{{"pulse", "80"}, {"height", "170.0"}, {"heightUnit", "cm"},
                                          {"bpSystolic", "120"}}));
    EXPECT_EQ(s.preview, QStringLiteral("General Examination:\n  Vital Signs:\n    • Pulse: 80 bpm\n"
                                        "    • BP: 120/— mmHg\n    • Height: 170.0 cm"));

    // The returned map is a copy.
    QVariantMap data = s.toClinicalExaminationData();
    data["examination"] = QVariantMap{{"pulse", "1"}};
    EXPECT_EQ(s.examination.value("pulse"), QVariant("80"));
}

TEST(AppointmentExaminationSnapshot, VitalsMapWithGeneralFindings)
{
    const auto s = AppointmentExaminationSnapshot::fromAppointment(appointment(R"(
        "pulse": 99,
        "vitals_examination": {
          "primary_vitals": {"temperature": {"value": 99, "unit": "F"}, "pulse": "72", "spo2": 97},
          "blood_pressure": [{"systolic": 130, "diastolic": 85, "arm": "Left"}, {"systolic": 1}],
          "anthropometrics": {"height": {"value": 5.5, "unit": "ft"}, "weight": {"value": 60}, "bmi": 21.3},
          "general_examination": {"pallor": " Mild ", "oedema": "Pitting", "jaundice": "  ", "notes": " ok "}
        })"));
    EXPECT_EQ(s.examination.value("temperature"), QVariant("99"));
    EXPECT_EQ(s.examination.value("pulse"), QVariant("72"));  // the vitals map wins over the flat field
    EXPECT_EQ(s.examination.value("heightUnit"), QVariant("ft"));  // units are kept as they came
    EXPECT_EQ(s.examination.value("weightUnit"), QVariant("kg"));
    EXPECT_EQ(s.examination.value("pallorAnaemia"), QVariant(QStringList{"Mild"}));
    EXPECT_FALSE(s.examination.contains("jaundice"));
    EXPECT_EQ(s.examination.value("generalExamNotes"), QVariant(" ok "));
    EXPECT_EQ(s.preview, QStringLiteral("General Examination:\n  Vital Signs:\n"
                                        "    • Temperature: 99°F\n"
                                        "    • Pulse: 72 bpm\n"
                                        "    • SpO₂: 97%\n"
                                        "    • BP: 130/85 mmHg (Left arm)\n"
                                        "    • Height: 5.5 ft\n"
                                        "    • Weight: 60 kg\n"
                                        "    • BMI: 21.3\n"
                                        "    • pallorAnaemia: Mild\n"
                                        "    • cvOedema: Pitting\n"
                                        "    • Notes:  ok "));
}

TEST(AppointmentVitalsMapper, PreviewOfSingleItems)
{
    struct Case
    {
        QVariantMap exam;
        QString line;
    };
    const Case cases[] = {
        {{{"bpSystolic", "120"}}, "BP: 120/— mmHg"},
        {{{"bpDiastolic", "80"}, {"bpPosition", "Sitting"}}, "BP: —/80 mmHg (Sitting)"},
        {{{"bpSystolic", "120"}, {"bpDiastolic", "80"}, {"bpPosition", "Sitting"}, {"bpArm", "Right"}},
         "BP: 120/80 mmHg (Sitting, Right arm)"},
        {{{"temperature", "37"}}, "Temperature: 37°C"},
        {{{"respiratoryRate", "18"}}, "Respiratory rate: 18/min"},
        {{{"weight", "70"}}, "Weight: 70 kg"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        EXPECT_EQ(AppointmentVitalsMapper::buildVitalsPreview(c.exam),
                  QStringLiteral("General Examination:\n  Vital Signs:\n    • ") + c.line);
    }
    EXPECT_EQ(AppointmentVitalsMapper::buildVitalsPreview({{"pulse", ""}, {"bpArm", "Left"}}), QString());
}
