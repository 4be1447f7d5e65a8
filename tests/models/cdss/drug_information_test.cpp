#include "support/test_support.h"
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include "models/cdss/drug_information.h"
#include "models/cdss/drug_monograph.h"
#include "models/cdss/medex_monograph_result.h"
#include "models/enrichment/enriched_drug_data.h"
#include "models/json_error.h"

using namespace orvanta;

namespace {

QJsonObject parse(const char *text)
{
    QJsonParseError err;
    const QJsonObject o = QJsonDocument::fromJson(QByteArray(text), &err).object();
    EXPECT_EQ(err.error, QJsonParseError::NoError) << text;
    return o;
}

// One element of an OpenFDA label search, trimmed to the parts that matter, with the shapes
// the service really sends: most sections lists of paragraphs, "openfda" a map of lists, some
// extra keys the reader must ignore.
const char *kLabel = R"({
  "id": "4b0c-label", "set_id": "9f2e", "version": "12", "effective_time": "20230401",
  "openfda": {
    "generic_name": ["METFORMIN HYDROCHLORIDE", "METFORMIN"],
    "brand_name": ["GLUCOPHAGE"],
    "pharm_class_epc": ["Biguanide [EPC]"],
    "pharm_class_moa": [],
    "route": ["ORAL"]
  },
  "boxed_warning": ["WARNING: LACTIC ACIDOSIS Postmarketing cases of metformin-associated lactic acidosis..."],
  "description": ["Metformin hydrochloride tablets contain an oral antihyperglycemic drug."],
  "clinical_pharmacology": ["Metformin decreases hepatic glucose production."],
  "mechanism_of_action": ["Metformin improves glucose tolerance."],
  "indications_and_usage": ["Adjunct to diet and exercise to improve glycemic control in type 2 diabetes."],
  "contraindications": ["Severe renal impairment (eGFR below 30 mL/min/1.73 m2).", "Metabolic acidosis."],
  "warnings": "Lactic acidosis; vitamin B12 deficiency.",
  "pregnancy": ["Limited data in pregnant women."],
  "pregnancy_or_breast_feeding": ["Discuss breastfeeding with the doctor."],
  "geriatric_use": ["Assess renal function more often in the elderly."],
  "pediatric_use": ["Safety established in children aged 10 to 16 years."],
  "adverse_reactions": ["Diarrhea, nausea, vomiting, flatulence."],
  "dosage_and_administration": ["Start 500 mg orally twice daily with meals.", 2000],
  "spl_product_data_elements": ["Metformin"]
})";

} // namespace

TEST(DrugInformation, ReadsAnOpenFdaLabel)
{
    const DrugInformation d = DrugInformation::fromJson(parse(kLabel));
    EXPECT_EQ(d.genericName, "METFORMIN HYDROCHLORIDE");
    EXPECT_EQ(d.source, "OpenFDA");
    ASSERT_EQ(d.boxedWarning.size(), 1);
    EXPECT_TRUE(d.boxedWarning[0].startsWith("WARNING: LACTIC ACIDOSIS"));
    EXPECT_EQ(d.contraindications.size(), 2);
    // A single text becomes a one-element list; other kinds their text form.
    EXPECT_EQ(d.warnings, QStringList({"Lactic acidosis; vitamin B12 deficiency."}));
    EXPECT_EQ(d.dosageAndAdministration,
              QStringList({"Start 500 mg orally twice daily with meals.", "2000"}));
    EXPECT_EQ(d.pregnancy, QStringList({"Limited data in pregnant women.",
                                        "Discuss breastfeeding with the doctor."}));
    EXPECT_EQ(d.pharmClasses, QStringList({"Biguanide [EPC]"}));
    EXPECT_TRUE(d.nursingMothers.isEmpty());
    EXPECT_EQ(d.geriatricUse.size(), 1);
    EXPECT_EQ(d.pediatricUse.size(), 1);
    EXPECT_EQ(d.mechanismOfAction.size(), 1);
}

TEST(DrugInformation, LabelJoinsPregnancyAndClasses)
{
    const DrugInformation d = DrugInformation::fromJson(parse(R"({
        "pregnancy": ["A"], "pregnancy_or_breast_feeding": ["B"],
        "openfda": {"pharm_class_epc": "Statin [EPC]", "pharm_class_moa": ["HMG-CoA Reductase Inhibitors [MoA]"]}})"));
    EXPECT_EQ(d.pregnancy, QStringList({"A", "B"}));
    EXPECT_EQ(d.pharmClasses,
              QStringList({"Statin [EPC]", "HMG-CoA Reductase Inhibitors [MoA]"}));
    EXPECT_EQ(d.genericName, QString());
}

TEST(DrugInformation, LabelWithoutOpenFdaStillReads)
{
    const DrugInformation d =
        DrugInformation::fromJson(parse(R"({"boxed_warning": "Single warning"})"));
    EXPECT_EQ(d.genericName, QString());
    EXPECT_TRUE(d.pharmClasses.isEmpty());
    EXPECT_EQ(d.boxedWarning, QStringList({"Single warning"}));
    EXPECT_TRUE(d.description.isEmpty());
    EXPECT_EQ(d.source, "OpenFDA");

    // A null section is treated as missing rather than as a paragraph reading "null".
    const DrugInformation n =
        DrugInformation::fromJson(parse(R"({"warnings": null, "description": ["a", null]})"));
    EXPECT_TRUE(n.warnings.isEmpty());
    EXPECT_EQ(n.description, QStringList({"a"}));
}

TEST(DrugInformation, OnlyBooleanTrueMarksTheCachedForm)
{
    for (const char *text : {R"({"genericName": "X", "openfda": {"generic_name": ["Y"]}})",
                             R"({"isCached": false, "genericName": "X", "openfda": {"generic_name": ["Y"]}})",
                             R"({"isCached": "true", "genericName": "X", "openfda": {"generic_name": ["Y"]}})"}) {
        const DrugInformation d = DrugInformation::fromJson(parse(text));
        EXPECT_EQ(d.genericName, "Y") << text;
        EXPECT_EQ(d.source, "OpenFDA") << text;
    }
}

TEST(DrugInformation, CachedFormRoundTrip)
{
    const DrugInformation label = DrugInformation::fromJson(parse(kLabel));
    const QJsonObject cached = label.toJson();
    EXPECT_EQ(cached.value("isCached"), QJsonValue(true));
    EXPECT_EQ(cached.size(), 17);
    for (const char *key : {"genericName", "boxedWarning", "description", "clinicalPharmacology",
                            "mechanismOfAction", "indicationsAndUsage", "contraindications",
                            "warnings", "pregnancy", "nursingMothers", "geriatricUse",
                            "pediatricUse", "adverseReactions", "dosageAndAdministration",
                            "pharmClasses", "source"})
        EXPECT_TRUE(cached.contains(key)) << key;
    EXPECT_EQ(DrugInformation::fromJson(cached), label);

    const DrugInformation bare = DrugInformation::fromJson(parse(R"({"isCached": true})"));
    EXPECT_EQ(bare.source, "Unknown");
    EXPECT_TRUE(bare.genericName.isEmpty());
    EXPECT_TRUE(bare.warnings.isEmpty());
}

TEST(DrugInformation, WrongKindsFail)
{
    const char *cases[] = {
        R"({"openfda": ["x"]})",
        R"({"openfda": null})",
        R"({"openfda": {"generic_name": "METFORMIN"}})",
        R"({"openfda": {"generic_name": []}})",
        R"({"isCached": true, "warnings": "one"})",
        R"({"isCached": true, "warnings": [1]})",
        R"({"isCached": true, "genericName": 5})",
    };
    for (const char *c : cases)
        EXPECT_THROW(DrugInformation::fromJson(parse(c)), FormatError) << c;
}

TEST(DrugMonograph, ReadsTrimmedTextsAndSpecialPopulations)
{
    const DrugMonograph m = DrugMonograph::fromJson(parse(R"({
        "generic": "Amoxicillin", "therapeutic_class": "Penicillin", "verify_url": null,
        "enriched": true, "indications": "  Respiratory tract infections ",
        "indications_src": "BNF", "moa": "Inhibits cell wall synthesis", "renal": " eGFR<30: 12-hourly "})"));
    EXPECT_EQ(m.indications, "Respiratory tract infections");
    EXPECT_EQ(m.indicationsSource, "BNF");
    EXPECT_EQ(m.mechanism, "Inhibits cell wall synthesis");
    EXPECT_EQ(m.renal, "eGFR<30: 12-hourly");
    EXPECT_TRUE(m.administration.isEmpty());
    EXPECT_TRUE(m.hasSpecialPopulationDosing());

    const DrugMonograph blank =
        DrugMonograph::fromJson(parse(R"({"pediatric": "  ", "geriatric": "", "hepatic": null})"));
    EXPECT_FALSE(blank.hasSpecialPopulationDosing());

    for (const char *bad : {R"({"moa": 5})", R"({"generic": 5})", R"({"therapeutic_class": []})",
                            R"({"verify_url": {}})"})
        EXPECT_THROW(DrugMonograph::fromJson(parse(bad)), FormatError) << bad;
}

TEST(DrugMonograph, BuiltInDataFileReads)
{
    const QString path = test::sourcePath(QStringLiteral("assets/data/drug_monographs.json"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &err);
    ASSERT_EQ(err.error, QJsonParseError::NoError) << err.errorString().toStdString();
    const QJsonObject monographs = doc.object().value("monographs").toObject();
    ASSERT_GE(monographs.size(), 3);
    for (auto it = monographs.begin(); it != monographs.end(); ++it) {
        ASSERT_TRUE(it.value().isObject()) << it.key().toStdString();
        const DrugMonograph m = DrugMonograph::fromJson(it.value().toObject());
        EXPECT_FALSE(m.indications.isEmpty()) << it.key().toStdString();
        EXPECT_EQ(it.value().toObject().value("generic").toString(), it.key());
    }
}

TEST(MedexMonographResult, LooseReadingAndDefaults)
{
    const QDateTime before = QDateTime::currentDateTime();
    const MedexMonographResult r = MedexMonographResult::fromJson(
        parse(R"({"genericName": "Paracetamol", "indications": "Fever and pain",
                  "sideEffects": ["rash", 3], "fetchedAt": "yesterday"})"));
    EXPECT_TRUE(r.indications.isEmpty());
    EXPECT_EQ(r.sideEffects, QStringList({"rash", "3"}));
    EXPECT_GE(r.fetchedAt, before);
    EXPECT_EQ(r.medexType, "general");
    EXPECT_FALSE(r.isHerbal());
    EXPECT_EQ(r.totalBrandCount, 0);

    MedexMonographResult herbal;
    herbal.medexType = "Herbal Medicine";
    EXPECT_TRUE(herbal.isHerbal());
}

TEST(MedexMonographResult, RoundTripAndWrongKinds)
{
    const QJsonObject in = parse(R"({"genericName": "Ispaghula husk", "medexType": "Herbal",
        "mechanism": "bulk-forming", "indications": ["constipation"], "contraindications": [],
        "sideEffects": ["bloating"], "precautions": ["take with water"], "pregnancyNote": null,
        "dosingText": "1 sachet at night", "interactionText": null, "pediatricUse": null,
        "overdoseText": null, "storageNote": "keep dry", "compositionText": null,
        "brands": [{"brandName": "Isobgul", "manufacturer": "Square", "availableForms": ["Powder"],
                    "priceRangeBDT": null, "isEssentialDrug": false, "availabilityLevel": null}],
        "totalBrandCount": 12, "fetchedAt": "2024-06-01T08:30:00.000"})");
    const MedexMonographResult r = MedexMonographResult::fromJson(in);
    EXPECT_TRUE(r.isHerbal());
    EXPECT_EQ(r.toJson(), in);
    EXPECT_EQ(MedexMonographResult::fromJson(r.toJson()), r);

    for (const char *bad : {R"({"genericName": 1})", R"({"dosingText": ["a"]})",
                            R"({"totalBrandCount": "12"})", R"({"totalBrandCount": 2.5})",
                            R"({"brands": {"brandName": "x"}})", R"({"brands": ["x"]})"})
        EXPECT_THROW(MedexMonographResult::fromJson(parse(bad)), FormatError) << bad;
}

TEST(EnrichedDrugData, EmptyHasNothing)
{
    const EnrichedDrugData e = EnrichedDrugData::empty();
    EXPECT_FALSE(e.hasFdaLabel);
    EXPECT_TRUE(e.sources.isEmpty());
    EXPECT_FALSE(e.rxcui.has_value());
    EXPECT_FALSE(e.drugClass.has_value());
    EXPECT_TRUE(e.indicationsFda.isEmpty());
}
