#include "models/research/clinical_analytics.h"
#include "models/research/research_context_snapshot.h"
#include "models/research/research_patient_data.h"
#include "models/sync/record_bytes.h"

#include "hoardex/crypto/hoardex_aes_cipher.h"
#include "hoardex/hoardex_error.h"
#include "support/test_support.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

#include <gtest/gtest.h>

using namespace orvanta;
using hoardex::HoardexValue;
using orvanta::test::Bytes;

namespace {

const QDateTime kT0 = QDateTime::fromMSecsSinceEpoch(1700000000000, Qt::UTC);

void registerAll(hoardex::TypeRegistryImpl &r)
{
    registerAdapterOnce<ClinicalAnalyticsAdapter>(r);
    registerAdapterOnce<ResearchPatientDataAdapter>(r);
    registerAdapterOnce<ResearchContextSnapshotAdapter>(r);
}

hoardex::HoardexImpl &registry()
{
    static hoardex::HoardexImpl engine;
    registerAll(engine);
    return engine;
}

std::string hex(const QByteArray &b) { return b.toHex(' ').toStdString(); }

ClinicalAnalytics analytics(const char *outcome, const char *response, bool compliant)
{
    ClinicalAnalytics a;
    a.patientId = "p1";
    a.visitDate = kT0;
    a.visitOutcome = outcome;
    a.treatmentResponse = response;
    a.patientCompliance = compliant;
    a.prescriptionId = "rx1";
    return a;
}

// A hand-built analytics frame, fields 0..15 except those in `skip`.
QByteArray analyticsBytes(std::initializer_list<int> skip)
{
    auto skipped = [&](int i) { return std::find(skip.begin(), skip.end(), i) != skip.end(); };
    Bytes b;
    b.u8(11 + 32).u8(16 - int(skip.size()));
    if (!skipped(0)) b.field(0).text("p1");
    if (!skipped(1)) b.field(1).dateTime(kT0);
    if (!skipped(2)) b.field(2).text("Improved");
    if (!skipped(3)) b.field(3).integer(6);
    if (!skipped(4)) b.field(4).textList({"J06.9"});
    if (!skipped(5)) b.field(5).boolean(true);
    if (!skipped(6)) b.field(6).textList({"Penicillin"});
    if (!skipped(7)) b.field(7).integer(7);
    if (!skipped(8)) b.field(8).number(0);
    if (!skipped(9)) b.field(9).dateTime(kT0.addDays(7));
    if (!skipped(10)) b.field(10).boolean(false);
    if (!skipped(11)) b.field(11).text("Good");
    if (!skipped(12)) b.field(12).text("rx1");
    if (!skipped(13)) b.field(13).u8(11).u32(2).text("pulse").text("80").text("temp").number(38.5);
    if (!skipped(14)) b.field(14).textList({"CBC"});
    if (!skipped(15)) b.field(15).u8(11).u32(1).text("CBC").text("WBC 12000");
    return b.bytes();
}

} // namespace

TEST(ClinicalAnalytics, EffectivenessScoreAndResistanceConcern)
{
    EXPECT_EQ(analytics("Improved", "Excellent", true).treatmentEffectivenessScore(), 10.0);
    EXPECT_EQ(analytics("Worsened", "Adverse Reaction", false).treatmentEffectivenessScore(), 1.5 / 9 * 10);
    EXPECT_EQ(analytics("unknown", "unknown", false).treatmentEffectivenessScore(), 5.0);
    EXPECT_EQ(analytics("improved", "good", false).treatmentEffectivenessScore(), 4.5 / 9 * 10);  // exact labels only
    EXPECT_EQ(analytics("Referred", "No Response", true).treatmentEffectivenessScore(), 5.0 / 9 * 10);

    ClinicalAnalytics a = analytics("Stable", "Poor", false);
    a.antibioticPrescribed = true;
    a.treatmentDuration = 4;
    EXPECT_FALSE(a.isAntibioticResistanceConcern());
    a.treatmentDuration = 5;
    EXPECT_TRUE(a.isAntibioticResistanceConcern());
    a.treatmentResponse = "No Response";
    EXPECT_TRUE(a.isAntibioticResistanceConcern());
    a.treatmentResponse = "unknown";
    EXPECT_FALSE(a.isAntibioticResistanceConcern());
    a.treatmentResponse = "Poor";
    a.antibioticPrescribed = false;
    EXPECT_FALSE(a.isAntibioticResistanceConcern());
}

TEST(ClinicalAnalyticsAdapter, BytesMapsAndRequiredFields)
{
    auto a = test::decode(registry(), analyticsBytes({})).as<ClinicalAnalytics>();
    EXPECT_EQ(a->symptomSeverityScore, 6);
    EXPECT_EQ(a->nextVisitScheduled, kT0.addDays(7));
    EXPECT_EQ(a->vitalSigns, (QVariantMap{{"pulse", "80"}, {"temp", 38.5}}));
    EXPECT_EQ(a->investigationResults, (QMap<QString, QString>{{"CBC", "WBC 12000"}}));
    // Written again: the same bytes (maps in key order, the cost as a double).
    EXPECT_EQ(hex(test::encode(registry(), HoardexValue(a))), hex(analyticsBytes({})));

    auto noFollowUp = test::decode(registry(), analyticsBytes({9})).as<ClinicalAnalytics>();
    EXPECT_FALSE(noFollowUp->nextVisitScheduled);
    for (int required : {0, 8, 13, 15}) {
        SCOPED_TRACE(required);
        EXPECT_THROW(test::decode(registry(), analyticsBytes({required})), hoardex::HoardexTypeError);
    }
    // A result map holding a number where a text belongs.
    QByteArray badResults = analyticsBytes({15});
    badResults[1] = char(16);
    badResults.append(Bytes().field(15).u8(11).u32(1).text("CBC").integer(5).bytes());
    EXPECT_THROW(test::decode(registry(), badResults), hoardex::HoardexTypeError);
}

TEST(ClinicalAnalytics, JsonFormWithDerivedKeys)
{
    ClinicalAnalytics a = analytics("unknown", "unknown", false);
    a.vitalSigns = {{"bp", "120/80"}};
    a.investigationResults = {{"RBS", "7.1"}};
    const QJsonObject o = a.toJson();
    EXPECT_EQ(o.size(), 18);
    EXPECT_TRUE(o.value("nextVisitScheduled").isNull());
    EXPECT_EQ(QDateTime::fromString(o.value("visitDate").toString(), Qt::ISODateWithMs), kT0);
    EXPECT_EQ(o.value("treatmentEffectivenessScore").toDouble(), 5.0);
    EXPECT_EQ(o.value("isAntibioticResistanceConcern"), QJsonValue(false));
    EXPECT_EQ(o.value("vitalSigns"), QJsonValue(QJsonObject{{"bp", "120/80"}}));
    EXPECT_EQ(o.value("investigationResults"), QJsonValue(QJsonObject{{"RBS", "7.1"}}));
    EXPECT_EQ(o.value("diagnosesICD10"), QJsonValue(QJsonArray()));
}

TEST(ResearchPatientData, CompletenessCountsThirteenItems)
{
    ResearchPatientData d;
    d.patientId = "p1";
    d.comorbidities = {"DM"};  // not counted
    d.dataQualityScore = "A";
    EXPECT_EQ(d.completenessScore(), 0.0);
    d.distanceToHealthcare = 0.0;
    EXPECT_EQ(d.completenessScore(), 1 / 13.0);
    d.waterSource = " ";  // blank but not empty counts
    d.housingType = "";   // empty does not
    d.exposureRisks = {"arsenic"};
    EXPECT_EQ(d.completenessScore(), 3 / 13.0);
}

TEST(ResearchPatientDataAdapter, RoundTripWithDateMapAndNulls)
{
    ResearchPatientData d;
    d.patientId = "p1";
    d.waterSource = "Tube well";
    d.exposureRisks = {"smoke"};
    d.distanceToHealthcare = 2.5;
    d.anthropometricData = {{"muac", 12.5}, {"notes", QStringList{"thin"}}};
    d.vaccinationHistory = {{"BCG", kT0}, {"OPV", kT0.addDays(42)}};
    d.lastUpdated = kT0;
    d.dataQualityScore = "B";

    Bytes b;
    b.u8(60 + 32).u8(20).field(0).text("p1").field(1).text("Tube well");
    for (int i = 2; i <= 10; ++i)
        b.field(i).null();
    b.field(11).textList({"smoke"}).field(12).null().field(13).number(2.5);
    b.field(14).u8(11).u32(2).text("muac").number(12.5).text("notes").textList({"thin"});
    b.field(15).textList({}).field(16).u8(11).u32(2).text("BCG").dateTime(kT0).text("OPV").dateTime(kT0.addDays(42));
    b.field(17).textList({}).field(18).dateTime(kT0).field(19).text("B");
    EXPECT_EQ(hex(test::encode(registry(), HoardexValue(std::make_shared<ResearchPatientData>(d)))), hex(b.bytes()));

    auto back = test::decode(registry(), b.bytes()).as<ResearchPatientData>();
    EXPECT_EQ(back->toJson(), d.toJson());
    EXPECT_EQ(back->vaccinationHistory, d.vaccinationHistory);
    EXPECT_FALSE(back->housingType);
    const QJsonObject json = d.toJson();
    EXPECT_EQ(json.size(), 21);
    EXPECT_TRUE(json.value("housingType").isNull());
    EXPECT_EQ(json.value("completenessScore").toDouble(), 3 / 13.0);
    EXPECT_EQ(QDateTime::fromString(json.value("vaccinationHistory")["BCG"].toString(), Qt::ISODateWithMs), kT0);

    // A vaccination date stored as text is refused.
    QByteArray badDates = b.bytes();
    const QByteArray dateMap = Bytes().u8(11).u32(2).text("BCG").dateTime(kT0).text("OPV").dateTime(kT0.addDays(42)).bytes();
    badDates.replace(dateMap, Bytes().u8(11).u32(1).text("BCG").text("2024-01-01").bytes());
    EXPECT_THROW(test::decode(registry(), badDates), hoardex::HoardexTypeError);
}

TEST(ResearchRecords, StoredInEncryptedBoxesAndReadAfterReopening)
{
    test::TempDir dir;
    hoardex::HoardexImpl engine;
    engine.init(dir.path());
    registerAll(engine);
    const auto cipher = std::make_shared<hoardex::HoardexAesCipher>(QByteArray(32, '\x05'));

    auto box = test::run(engine.openBox<ClinicalAnalytics>(QStringLiteral("clinical_analytics"), cipher));
    auto a = test::decode(registry(), analyticsBytes({})).as<ClinicalAnalytics>();
    test::run(box->put(QStringLiteral("rx1"), a));
    a->visitOutcome = "Stable";
    test::run(a->save());
    test::run(box->close());
    box = test::run(engine.openBox<ClinicalAnalytics>(QStringLiteral("clinical_analytics"), cipher));
    auto back = box->get(QStringLiteral("rx1"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->visitOutcome, QStringLiteral("Stable"));
    EXPECT_EQ(back->vitalSigns, a->vitalSigns);
    test::run(box->close());

    auto ctx = test::run(engine.openBox<ResearchContextSnapshot>(QStringLiteral("research_context_cache")));
    test::run(ctx->put(QStringLiteral("p1"), std::make_shared<ResearchContextSnapshot>(kT0, "context")));
    test::run(ctx->close());
    ctx = test::run(engine.openBox<ResearchContextSnapshot>(QStringLiteral("research_context_cache")));
    EXPECT_EQ(ctx->get(QStringLiteral("p1"))->contextText, QStringLiteral("context"));
    EXPECT_EQ(ctx->get(QStringLiteral("p1"))->cachedAt, kT0);
    test::run(ctx->close());
}

TEST(ResearchContextSnapshotAdapter, TwoRequiredFields)
{
    Bytes b;
    b.u8(79 + 32).u8(2).field(0).dateTime(kT0).field(1).text("ctx");
    EXPECT_EQ(hex(test::encode(registry(), HoardexValue(std::make_shared<ResearchContextSnapshot>(kT0, "ctx")))),
              hex(b.bytes()));
    Bytes noText;
    noText.u8(79 + 32).u8(1).field(0).dateTime(kT0);
    EXPECT_THROW(test::decode(registry(), noText.bytes()), hoardex::HoardexTypeError);
}
