#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>

#include "models/json_error.h"
#include "models/prescription/clinical_data.h"
#include "models/prescription/prescription_patient_info.h"

using namespace orvanta;

namespace {

QJsonObject parse(const char *text)
{
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray(text), &err);
    EXPECT_EQ(err.error, QJsonParseError::NoError) << text;
    return doc.object();
}

const QStringList kAllKeys = {
    "chief_complaint", "examination", "history", "diagnosis", "investigation", "plan",
    "treatment_plan", "systemic_enquiry", "notes", "comorbidities", "ot_notes", "risk_factor",
    "chief_complaint_data", "examination_data", "history_data", "diagnosis_data",
    "investigation_data", "systemic_enquiry_data", "comorbidities_data", "ot_notes_data",
    "risk_factor_data", "past_report_data"};

} // namespace

TEST(ClinicalData, EmptyMapGivesDefaultsAndWritesEveryKey)
{
    const ClinicalData d = ClinicalData::fromJson(QJsonObject());
    EXPECT_EQ(d, ClinicalData());
    EXPECT_TRUE(d.chiefComplaint.isEmpty());
    EXPECT_FALSE(d.chiefComplaintData.has_value());
    EXPECT_FALSE(d.examinationData.has_value());
    EXPECT_FALSE(d.diagnosisData.has_value());
    EXPECT_FALSE(d.riskFactorData.has_value());
    EXPECT_TRUE(d.pastReportData.isEmpty());

    const QJsonObject out = d.toJson();
    QStringList keys = out.keys();
    QStringList expected = kAllKeys;
    keys.sort();
    expected.sort();
    EXPECT_EQ(keys, expected);
    EXPECT_TRUE(out.value("examination_data").isNull());
    EXPECT_TRUE(out.value("diagnosis_data").isNull());
    EXPECT_EQ(out.value("past_report_data"), QJsonValue(QJsonArray()));
    EXPECT_EQ(out.value("chief_complaint"), QJsonValue(QString()));
}

TEST(ClinicalData, RoundTripKeepsTextsSectionsAndReports)
{
    const QJsonObject in = parse(R"({
        "chief_complaint": "Fever for 3 days", "examination": "BP 120/80", "history": "h",
        "diagnosis": "Enteric fever", "investigation": "CBC", "plan": "p",
        "treatment_plan": "tp", "systemic_enquiry": "se", "notes": "n", "comorbidities": "DM",
        "ot_notes": "ot", "risk_factor": "Smoker",
        "chief_complaint_data": [{"name": "Fever", "duration": 3, "severe": true,
                                  "tags": ["high", "evening"], "extra": null}],
        "examination_data": {"bp": {"sys": 120, "dia": 80}, "pulse": 72.5},
        "history_data": [],
        "diagnosis_data": [{"name": "Enteric fever", "icd": "A01.0"}],
        "investigation_data": [{"name": "CBC", "urgent": false}],
        "systemic_enquiry_data": null,
        "comorbidities_data": [{"name": "DM", "years": 5}],
        "ot_notes_data": [{"step": 1}],
        "risk_factor_data": [{"name": "Smoker"}],
        "past_report_data": [{"name": "Hb", "value": "11.2 g/dL", "note": "low"}]
    })");
    const ClinicalData d = ClinicalData::fromJson(in);
    EXPECT_EQ(d.chiefComplaint, "Fever for 3 days");
    EXPECT_EQ(d.riskFactor, "Smoker");
    ASSERT_TRUE(d.historyData.has_value());
    EXPECT_TRUE(d.historyData->isEmpty()); // an empty list is not absent
    EXPECT_FALSE(d.systemicEnquiryData.has_value());
    ASSERT_TRUE(d.diagnosisData.has_value());
    EXPECT_EQ(d.diagnosisData->at(0).value("icd"), "A01.0");

    // Entry values of every JSON kind survive unchanged.
    const QJsonObject out = d.toJson();
    for (const char *key : {"chief_complaint_data", "examination_data", "history_data",
                            "diagnosis_data", "investigation_data", "comorbidities_data",
                            "ot_notes_data", "risk_factor_data", "past_report_data",
                            "chief_complaint", "risk_factor"})
        EXPECT_EQ(out.value(key), in.value(key)) << key;
    EXPECT_TRUE(out.value("systemic_enquiry_data").isNull());

    EXPECT_EQ(ClinicalData::fromJson(out), d);
    // And through text, as the draft keeps it.
    const QJsonObject reparsed =
        QJsonDocument::fromJson(QJsonDocument(out).toJson()).object();
    EXPECT_EQ(ClinicalData::fromJson(reparsed), d);
}

TEST(ClinicalData, NullsGiveDefaults)
{
    const ClinicalData d = ClinicalData::fromJson(
        parse(R"({"past_report_data": null, "diagnosis_data": null, "chief_complaint": null,
                  "examination_data": null})"));
    EXPECT_TRUE(d.pastReportData.isEmpty());
    EXPECT_FALSE(d.diagnosisData.has_value());
    EXPECT_FALSE(d.examinationData.has_value());
    EXPECT_EQ(d.chiefComplaint, QString());
}

TEST(ClinicalData, OnlySnakeCaseKeysAreRead)
{
    const ClinicalData d = ClinicalData::fromJson(
        parse(R"({"chiefComplaint": "x", "pastReportData": [{"name": "Hb"}]})"));
    EXPECT_EQ(d, ClinicalData());
}

TEST(ClinicalData, WrongKindsFail)
{
    const char *cases[] = {
        R"({"chief_complaint": 5})",
        R"({"notes": ["a"]})",
        R"({"examination_data": [1]})",
        R"({"examination_data": "text"})",
        R"({"chief_complaint_data": [1]})",
        R"({"history_data": {"a": 1}})",
        R"({"diagnosis_data": [{"name": "DM", "code": 250}]})",
        R"({"diagnosis_data": ["DM"]})",
        R"({"diagnosis_data": {"name": "DM"}})",
        R"({"investigation_data": "CBC"})",
        R"({"risk_factor_data": [null]})",
        R"({"past_report_data": [["Hb"]]})",
    };
    for (const char *c : cases)
        EXPECT_THROW(ClinicalData::fromJson(parse(c)), FormatError) << c;

    try {
        ClinicalData::fromJson(parse(R"({"chief_complaint": 5})"));
    } catch (const FormatError &e) {
        EXPECT_TRUE(e.message().contains("chief_complaint")) << e.what();
    }
}

TEST(ClinicalData, NumericValueIsFineOutsideDiagnoses)
{
    const ClinicalData d =
        ClinicalData::fromJson(parse(R"({"investigation_data": [{"name": "DM", "code": 250}]})"));
    ASSERT_TRUE(d.investigationData.has_value());
    EXPECT_EQ(d.investigationData->at(0).value("code").toInt(), 250);
}

TEST(ClinicalData, CallerSkipsADamagedElement)
{
    // A list of drafts where one is damaged: the reader throws for that one only.
    const QJsonArray drafts = QJsonDocument::fromJson(R"([
        {"diagnosis": "A"}, {"diagnosis": 7}, {"diagnosis": "C"}])").array();
    QStringList read;
    for (const QJsonValue &v : drafts) {
        try {
            read.append(ClinicalData::fromJson(v.toObject()).diagnosis);
        } catch (const FormatError &) {
        }
    }
    EXPECT_EQ(read, QStringList({"A", "C"}));
}

TEST(ClinicalData, ReportPrintLines)
{
    struct Case
    {
        const char *entry;
        const char *line; // nullptr: no line
    };
    const Case cases[] = {
        {R"({"name": "Hb", "value": "11.2 g/dL", "note": "low"})", "Hb - 11.2 g/dL (low)"},
        {R"({"file_name": "  cbc.pdf  ", "value": "  normal "})", "cbc.pdf - normal"},
        {R"({"file_name": " cbc.pdf ", "value": " normal ", "note": " see scan "})",
         "cbc.pdf - normal (see scan)"},
        {R"({"name": "", "title": "Serum creatinine"})", nullptr},
        {R"({"name": "   ", "title": "Serum creatinine"})", nullptr},
        {R"({"name": null, "title": "Serum creatinine", "value": 1.2})",
         "Serum creatinine - 1.2"},
        {R"({"title": "ECG", "value": "   "})", "ECG"},
        {R"({"title": "ECG", "note": "sinus rhythm"})", "ECG (sinus rhythm)"},
        {R"({"name": "TSH", "value": 4, "note": null})", "TSH - 4"},
        {R"({"value": "12"})", nullptr},
        {R"({})", nullptr},
    };
    ClinicalData d;
    QStringList expected;
    for (const Case &c : cases) {
        d.pastReportData.append(parse(c.entry).toVariantMap());
        if (c.line)
            expected.append(QString::fromUtf8(c.line));
    }
    EXPECT_EQ(d.reportPrintLines(), expected);
}

TEST(PrescriptionPatientInfo, WritesOptionalKeysOnlyWhenPresent)
{
    const PrescriptionPatientInfo withPhone("Rahim", "34 Y", "Male", "2024-05-01", "P-1001",
                                            {.internalPatientId = "tmp-7", .phone = ""});
    const QJsonObject a = withPhone.toJson();
    EXPECT_EQ(a.value("name"), "Rahim");
    EXPECT_EQ(a.value("patient_id"), "P-1001");
    EXPECT_EQ(a.value("internal_patient_id"), "tmp-7");
    ASSERT_TRUE(a.contains("phone"));
    EXPECT_EQ(a.value("phone"), QString());
    EXPECT_EQ(a.size(), 7);

    const PrescriptionPatientInfo bare("", "", "", "2024-05-01", "");
    const QJsonObject b = bare.toJson();
    QStringList keys = b.keys();
    keys.sort();
    EXPECT_EQ(keys, QStringList({"age", "date", "gender", "name", "patient_id"}));

    const PrescriptionPatientInfo full(
        "Karim", "60", "Male", "2024-05-01", "P-2",
        {"int-2", "01700000000", "B+", "Dhaka", "k@example.com", "Teacher", "Dr. Alam"});
    const QJsonObject c = full.toJson();
    EXPECT_EQ(c.size(), 12);
    EXPECT_EQ(c.value("blood_group"), "B+");
    EXPECT_EQ(c.value("referred_by"), "Dr. Alam");
    EXPECT_EQ(c.value("occupation"), "Teacher");
}
