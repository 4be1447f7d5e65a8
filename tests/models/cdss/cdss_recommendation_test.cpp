#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>

#include "models/cdss/cdss_medication_recommendation.h"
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

// A recommendation with every optional part filled, at every level of nesting.
const char *kFull = R"({
  "id": "rec-42", "genericName": "Amlodipine", "atcCode": "C08CA01",
  "drugClass": "Calcium channel blocker",
  "bangladeshBrands": [{"brandName": "Amdocal", "manufacturer": "Beximco",
      "availableForms": ["Tab. 5 mg", "Tab. 10 mg"], "priceRangeBDT": "5-8",
      "isEssentialDrug": true, "availabilityLevel": "wide"},
      {"brandName": "Camlodin", "manufacturer": "Square", "availableForms": [],
       "priceRangeBDT": null, "isEssentialDrug": false, "availabilityLevel": null}],
  "internationalBrands": ["Norvasc"], "recommendedBrand": "Amdocal", "dosageForm": "Tab.",
  "strength": "5 mg",
  "dosingProtocol": {"initialDose": "5 mg", "initialFrequency": "OD",
      "initialDuration": "4 weeks", "initialDosageString": "1+0+0", "loadingDose": null,
      "titrationSteps": [{"stepNumber": 2, "dose": "10 mg", "frequency": "OD",
          "duration": "", "condition": "BP above target", "dosageString": "1+0+0",
          "durationBn": null, "conditionBn": "রক্তচাপ বেশি থাকলে"}],
      "titrationInstructions": "Increase after 4 weeks", "maintenanceDose": "5-10 mg",
      "maintenanceFrequency": "OD", "maintenanceDuration": "long term",
      "maintenanceDosageString": "1+0+0", "terminationCriteria": "", "terminationNumber": "",
      "terminationUnit": "", "taperProtocol": null, "requiresTaper": false, "route": "PO",
      "timingAdvice": "same time daily", "timingAdviceBn": "প্রতিদিন একই সময়ে",
      "interval": null, "intervalBn": null,
      "renalAdjustment": {"eGFR<30": "no change"}, "hepaticAdjustment": {"severe": "2.5 mg"},
      "pediatricDosing": "2.5-5 mg", "geriatricDosing": "start 2.5 mg", "obeseDosing": null,
      "monitoringBaseline": ["BP", "heart rate"], "monitoringOngoing": {"BP": "monthly"}},
  "indication": "Hypertension", "targetDiagnoses": ["I10"],
  "clinicalRationale": "first line", "guidelineSource": "ESC 2023", "evidenceLevel": "A",
  "recommendationGrade": "A", "references": ["ref 1"],
  "safetyProfile": {"absoluteContraindications": ["cardiogenic shock"],
      "relativeContraindications": ["severe aortic stenosis"],
      "interactions": [{"drug": "Simvastatin", "severity": "MAJOR", "mechanism": "CYP3A4",
          "effect": "myopathy", "recommendation": "limit simvastatin to 20 mg",
          "reference": "label", "alternativeDrug": "Atorvastatin"}],
      "pregnancyCategory": "C", "pregnancyNote": "avoid", "safeInBreastfeeding": false,
      "lactationNote": "limited data", "commonSideEffects": ["ankle oedema"],
      "seriousSideEffects": [], "blackBoxWarning": null, "baselineMonitoring": ["BP"],
      "ongoingMonitoring": {"oedema": "each visit"}, "pediatricCaution": null,
      "geriatricCaution": "start low", "renalCaution": null, "hepaticCaution": "reduce dose",
      "allergyClass": "Dihydropyridine",
      "crossReactivity": [{"allergenClass": "Dihydropyridine",
          "crossReactiveDrugs": ["Nifedipine"], "crossReactivityRate": 0.1,
          "clinicalSignificance": "Low", "safeAlternatives": ["Diltiazem"]}]},
  "patientSpecificWarnings": ["eGFR 40"],
  "recommendedInvestigations": [{"name": "Serum creatinine", "loincCode": "2160-0",
      "rationale": "baseline", "timing": "before start", "priority": "Essential",
      "targetValue": null}],
  "followUpRecommendation": "2 weeks", "status": "accepted",
  "createdAt": "2024-03-05T10:15:30.250", "clinicianNotes": null
})";

} // namespace

TEST(CDSSMedicationRecommendation, EmptyMapGivesDefaults)
{
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    const auto r = CDSSMedicationRecommendation::fromJson(QJsonObject());
    const qint64 after = QDateTime::currentMSecsSinceEpoch();

    bool ok = false;
    const qint64 id = r.id.toLongLong(&ok);
    ASSERT_TRUE(ok) << r.id.toStdString();
    EXPECT_GE(id, before);
    EXPECT_LE(id, after);
    EXPECT_EQ(r.dosageForm, "Tab.");
    EXPECT_EQ(r.recommendationGrade, "B");
    EXPECT_EQ(r.status, "pending");
    EXPECT_TRUE(r.genericName.isEmpty());
    EXPECT_TRUE(r.bangladeshBrands.isEmpty());
    EXPECT_FALSE(r.followUpRecommendation.has_value());
    EXPECT_GE(r.createdAt.toMSecsSinceEpoch(), before);
    EXPECT_LE(r.createdAt.toMSecsSinceEpoch(), after);

    EXPECT_EQ(r.dosingProtocol, DosingProtocol::defaultProtocol());
    EXPECT_EQ(r.dosingProtocol.initialDosageString, "1+0+0");
    EXPECT_EQ(r.dosingProtocol.initialFrequency, "OD");
    EXPECT_EQ(r.dosingProtocol.route, "PO");
    EXPECT_FALSE(r.dosingProtocol.titrationSteps.has_value());
    EXPECT_EQ(r.safetyProfile, SafetyProfile::fromJson(QJsonObject()));
    EXPECT_EQ(r.safetyProfile.pregnancyCategory, "C");
    EXPECT_FALSE(r.safetyProfile.crossReactivity.has_value());
}

TEST(CDSSMedicationRecommendation, EmptyProtocolMapIsNotTheDefaultProtocol)
{
    const auto r = CDSSMedicationRecommendation::fromJson(parse(R"({"dosingProtocol": {}})"));
    EXPECT_EQ(r.dosingProtocol.initialDosageString, QString());
    EXPECT_EQ(r.dosingProtocol.initialFrequency, "OD");
    const auto n = CDSSMedicationRecommendation::fromJson(parse(R"({"dosingProtocol": null})"));
    EXPECT_EQ(n.dosingProtocol.initialDosageString, "1+0+0");
}

TEST(CDSSMedicationRecommendation, RoundTripKeepsEveryKeyAndValue)
{
    const QJsonObject in = parse(kFull);
    const auto r = CDSSMedicationRecommendation::fromJson(in);
    EXPECT_EQ(r.id, "rec-42");
    ASSERT_EQ(r.bangladeshBrands.size(), 2);
    EXPECT_TRUE(r.bangladeshBrands[0].isEssentialDrug);
    ASSERT_TRUE(r.dosingProtocol.titrationSteps.has_value());
    EXPECT_EQ(r.dosingProtocol.titrationSteps->at(0).conditionBn,
              QStringLiteral("রক্তচাপ বেশি থাকলে"));
    EXPECT_EQ(r.dosingProtocol.hepaticAdjustment->value("severe"), "2.5 mg");
    ASSERT_TRUE(r.safetyProfile.crossReactivity.has_value());
    EXPECT_DOUBLE_EQ(r.safetyProfile.crossReactivity->at(0).crossReactivityRate, 0.1);
    EXPECT_EQ(r.createdAt, QDateTime(QDate(2024, 3, 5), QTime(10, 15, 30, 250)));

    // Every key written in camelCase, exactly as it came in, at every level.
    const QJsonObject out = r.toJson();
    EXPECT_EQ(out, in);
    EXPECT_EQ(out.size(), 24);
    EXPECT_EQ(out.value("dosingProtocol").toObject().size(), 28);
    EXPECT_EQ(out.value("safetyProfile").toObject().size(), 18);

    const auto again = CDSSMedicationRecommendation::fromJson(
        QJsonDocument::fromJson(QJsonDocument(out).toJson()).object());
    EXPECT_EQ(again, r);
}

TEST(CDSSMedicationRecommendation, DefaultsRoundTripWithNulls)
{
    const auto r = CDSSMedicationRecommendation::fromJson(QJsonObject());
    const QJsonObject out = r.toJson();
    EXPECT_EQ(out.size(), 24);
    EXPECT_TRUE(out.value("followUpRecommendation").isNull());
    EXPECT_TRUE(out.value("clinicianNotes").isNull());
    const QJsonObject protocol = out.value("dosingProtocol").toObject();
    EXPECT_TRUE(protocol.value("titrationSteps").isNull());
    EXPECT_TRUE(protocol.value("renalAdjustment").isNull());
    EXPECT_TRUE(protocol.value("monitoringBaseline").isNull());
    const QJsonObject profile = out.value("safetyProfile").toObject();
    EXPECT_TRUE(profile.contains("crossReactivity"));
    EXPECT_TRUE(profile.value("crossReactivity").isNull());
    EXPECT_EQ(profile.value("ongoingMonitoring"), QJsonValue(QJsonObject()));

    const auto back = CDSSMedicationRecommendation::fromJson(out);
    EXPECT_EQ(back, r);
    EXPECT_FALSE(back.safetyProfile.crossReactivity.has_value());
}

TEST(CDSSMedicationRecommendation, UnknownKeysAreIgnored)
{
    const auto r = CDSSMedicationRecommendation::fromJson(
        parse(R"({"genericName": "Metformin", "interaction": {"x": 1}, "storage": 5})"));
    EXPECT_EQ(r.genericName, "Metformin");
    EXPECT_EQ(r.toString(), "CDSSMedicationRecommendation(Metformin - )");
}

TEST(CDSSMedicationRecommendation, WrongKindsFail)
{
    const char *cases[] = {
        R"({"id": 42})",
        R"({"genericName": ["x"]})",
        R"({"internationalBrands": ["Norvasc", 3]})",
        R"({"targetDiagnoses": "I10"})",
        R"({"bangladeshBrands": ["Amdocal"]})",
        R"({"bangladeshBrands": [{"isEssentialDrug": "yes"}]})",
        R"({"bangladeshBrands": [{"availableForms": [1]}]})",
        R"({"dosingProtocol": "OD"})",
        R"({"dosingProtocol": {"renalAdjustment": {"eGFR<30": 5}}})",
        R"({"dosingProtocol": {"titrationSteps": [1]}})",
        R"({"dosingProtocol": {"titrationSteps": [{"dose": 5}]}})",
        R"({"dosingProtocol": {"monitoringBaseline": [true]}})",
        R"({"dosingProtocol": {"requiresTaper": "no"}})",
        R"({"safetyProfile": []})",
        R"({"safetyProfile": {"ongoingMonitoring": {"BP": 1}}})",
        R"({"safetyProfile": {"interactions": [{"severity": 3}]}})",
        R"({"safetyProfile": {"crossReactivity": [{"crossReactivityRate": "10%"}]}})",
        R"({"recommendedInvestigations": [{"name": 1}]})",
        R"({"createdAt": "yesterday"})",
        R"({"createdAt": 1700000000000})",
    };
    for (const char *c : cases)
        EXPECT_THROW(CDSSMedicationRecommendation::fromJson(parse(c)), FormatError) << c;

    try {
        CDSSMedicationRecommendation::fromJson(parse(R"({"id": 42})"));
        FAIL();
    } catch (const FormatError &e) {
        EXPECT_EQ(e.message(), "CDSSMedicationRecommendation.fromJson: \"id\" must be text");
    }
}

TEST(AllergyCrossReactivity, IntegerRateBecomesReal)
{
    const auto a = AllergyCrossReactivity::fromJson(parse(R"({"crossReactivityRate": 1})"));
    EXPECT_EQ(a.crossReactivityRate, 1.0);
    EXPECT_EQ(a.clinicalSignificance, "Unknown");
    const QJsonValue written = a.toJson().value("crossReactivityRate");
    EXPECT_TRUE(written.isDouble());
    EXPECT_EQ(written.toDouble(), 1.0);
    EXPECT_EQ(AllergyCrossReactivity::fromJson(a.toJson()), a);
}

TEST(DrugInteraction, SeverityScale)
{
    struct Case
    {
        const char *severity;
        cdss::InteractionSeverity expected;
    };
    const Case cases[] = {
        {"major", cdss::InteractionSeverity::major},
        {"Contraindicated", cdss::InteractionSeverity::contraindicated},
        {"MINOR", cdss::InteractionSeverity::minor},
        {"MODERATE", cdss::InteractionSeverity::moderate},
        {"Severe", cdss::InteractionSeverity::moderate},
        {"", cdss::InteractionSeverity::moderate},
    };
    for (const Case &c : cases) {
        DrugInteraction d;
        d.severity = QString::fromUtf8(c.severity);
        EXPECT_EQ(d.severityEnum(), c.expected) << c.severity;
    }
    // Views sort by position, most severe first.
    EXPECT_EQ(static_cast<int>(cdss::InteractionSeverity::contraindicated), 0);
    EXPECT_EQ(static_cast<int>(cdss::InteractionSeverity::minor), 3);

    const DrugInteraction d = DrugInteraction::fromJson(
        parse(R"({"drug": "Warfarin", "effect": "bleeding"})"));
    EXPECT_EQ(d.severity, "MODERATE");
    EXPECT_EQ(d.toString(), "Warfarin (MODERATE): bleeding");
}

TEST(DosingProtocol, ToString)
{
    DosingProtocol p;
    p.initialDose = "500 mg";
    p.initialFrequency = "BD";
    p.initialDuration = "7 days";
    EXPECT_EQ(p.toString(), "DosingProtocol(500 mg BD x 7 days)");
}

TEST(CDSSMedicationRecommendation, CallerSkipsDamagedElements)
{
    const QJsonArray stored = QJsonDocument::fromJson(R"([
        {"genericName": "Metformin"}, {"genericName": "Bad", "createdAt": "soon"},
        {"genericName": "Losartan"}])").array();
    QStringList names;
    for (const QJsonValue &v : stored) {
        try {
            names.append(CDSSMedicationRecommendation::fromJson(v.toObject()).genericName);
        } catch (const FormatError &) {
        }
    }
    EXPECT_EQ(names, QStringList({"Metformin", "Losartan"}));
}
