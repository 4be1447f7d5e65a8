// Follow-up prescriptions: reading the backend's prescription maps, filling a stored record's
// gaps, finding the patient's latest prescription (never another patient's) and building the
// follow-up record.
#include "prescription_records_fixture.h"

#include "services/prescription/patient_follow_up_service.h"

#include <QJsonArray>
#include <QUuid>

using namespace orvanta;
using namespace orvanta::test;

namespace {

class FollowUpTest : public PrescriptionRecordsFixture
{
protected:
    void SetUp() override
    {
        PrescriptionRecordsFixture::SetUp();
        run(prescriptions().init());
    }

    // As the program wires it: the doctor's prescription store and the patient store's
    // normalisation.
    PatientFollowUpService followUpsOver()
    {
        return PatientFollowUpService(
            {.prescriptionsForPatient =
                 [this](const QString &displayId, const QString &internalId) {
                     return prescriptions().getPrescriptionsForPatient(displayId, internalId);
                 },
             .normalizePatientMap = [this](const QJsonObject &map) { return patients().normalizePatientMap(map); },
             .clock = [this] { return now; }});
    }
    PatientFollowUpService followUps = followUpsOver();

    static QJsonObject patient(const QString &displayId, const QString &internalId, const QString &name)
    {
        return QJsonObject{{"patient_id", displayId},
                           {"internal_patient_id", internalId},
                           {"name", name},
                           {"age", "34 Y"},
                           {"gender", "Female"},
                           {"phone", "01711000000"}};
    }

    std::shared_ptr<SavedPrescription> stored(const QString &id, const QString &displayId,
                                              std::optional<QString> internalId, const QString &name, int daysAgo)
    {
        auto rx = std::make_shared<SavedPrescription>();
        rx->id = id;
        rx->patientId = displayId;
        rx->internalPatientId = internalId;
        rx->patientName = name;
        rx->createdAt = now.addDays(-daysAgo);
        rx->diagnosis = QStringLiteral("Dengue (%1)").arg(id);
        run(prescriptions().savePrescription(rx));
        return rx;
    }

    QString latestId(const QJsonObject &p)
    {
        const auto rx = followUps.latestPrescriptionForPatient(p);
        return rx ? rx->id : QStringLiteral("none");
    }

    static bool isUuid(const QString &id) { return !QUuid::fromString(id).isNull(); }
};

TEST_F(FollowUpTest, ABackendMapIsReadThroughItsAliases)
{
    const QJsonObject server{
        {"id", "42"},
        {"chief_complaint", "  Fever "},
        {"chief_complaints", QJsonArray{"Cough"}},
        {"dx", "A, , B,"},
        {"on_examination", QJsonArray{QJsonObject{{"title", "Pallor"}}, QJsonObject{{"x", 1}}, "Oedema"}},
        {"ix", QJsonArray{QJsonObject{{"name", "CBC"}, {"value", "high"}}}},
        {"advice_list", QJsonArray{}},
        {"advices", "Rest, Fluids"},
        {"follow_up_items", QJsonArray{" CBC ", "", 7}},
        {"created_at", "2026-03-01T10:00:00"},
        {"followup", "next week"},
        {"referral_text", ""},
        {"referral", "Cardiology"},
        {"doctor_name", "Dr. Karim"},
        {"systemic_enquiry", "Normal"},
        {"rx",
         QJsonArray{"Napa 500",
                    QJsonObject{{"medicine_name", "Ace"},
                                {"instructions", "After meal"},
                                {"till_number", 5},
                                {"schedules", QJsonArray{QJsonObject{{"type", "tablet"}}}}}}},
    };
    const auto rx = followUps.fromApiMap(server, patient("P0012345", "int-7", "Rahima Khatun"));

    EXPECT_EQ(rx->id, "42");
    EXPECT_EQ(rx->serverId, std::nullopt) << "a numeric id is no server id";
    EXPECT_EQ(rx->chiefComplaint, "Fever");
    EXPECT_EQ(rx->chiefComplaintDataJson, R"(["Cough"])");
    EXPECT_EQ(rx->diagnosis, "A, B");
    EXPECT_EQ(rx->examination, R"(Pallor, {"x":1}, Oedema)");
    EXPECT_EQ(rx->investigation, "CBC");
    EXPECT_EQ(rx->advice, (QStringList{"Rest", "Fluids"}));
    EXPECT_EQ(rx->followUpItems, (QStringList{"CBC", "7"}));
    EXPECT_EQ(rx->createdAt, QDateTime(QDate(2026, 3, 1), QTime(10, 0)));
    EXPECT_EQ(rx->followUpDate, std::nullopt);
    EXPECT_EQ(rx->referralText, "Cardiology");
    EXPECT_EQ(rx->doctorName, "Dr. Karim");
    EXPECT_EQ(rx->systemicEnquiry, "Normal");
    EXPECT_EQ(rx->patientName, "Rahima Khatun");
    EXPECT_EQ(rx->patientId, "P0012345");
    EXPECT_EQ(rx->internalPatientId, std::nullopt);
    EXPECT_EQ(rx->bloodGroup, std::nullopt);

    ASSERT_EQ(rx->medicines.size(), 2);
    EXPECT_EQ(rx->medicines[0]->name, "Napa 500");
    EXPECT_TRUE(isUuid(rx->medicines[0]->id));
    EXPECT_EQ(rx->medicines[0]->schedulesJson, "");
    EXPECT_EQ(rx->medicines[1]->name, "Ace");
    EXPECT_EQ(rx->medicines[1]->advice, "After meal");
    EXPECT_EQ(rx->medicines[1]->tillNumber, "5");
    EXPECT_EQ(rx->medicines[1]->schedulesJson, R"([{"type":"tablet"}])");
}

TEST_F(FollowUpTest, ServerIdsAreTakenOnlyWhenTheyAreUuids)
{
    const QString upper = QStringLiteral("3F2504E0-4F89-11D3-9A0C-0305E82C3301");
    const struct
    {
        QJsonObject server;
        std::optional<QString> serverId;
        QString id;
    } cases[] = {
        {{{"uuid", "not-a-uuid"}, {"id", upper}}, upper, upper},
        {{{"uuid", "3f2504e0-4f89-11d3-9a0c-0305e82c3301"}, {"id", 7}}, "3f2504e0-4f89-11d3-9a0c-0305e82c3301", "7"},
        {{{"prescription_uuid", "123456789"}}, std::nullopt, "123456789"},
    };
    for (const auto &c : cases) {
        const auto rx = followUps.fromApiMap(c.server, patient("P0012345", "int-7", "Rahima"));
        EXPECT_EQ(rx->serverId, c.serverId);
        EXPECT_EQ(rx->id, c.id);
    }
    EXPECT_TRUE(isUuid(followUps.fromApiMap({}, patient("P0012345", "int-7", "Rahima"))->id));
    EXPECT_EQ(followUps.fromApiMap({}, patient("P0012345", "int-7", "Rahima"))->createdAt, now);
}

TEST_F(FollowUpTest, FillingTakesOnlyWhatTheRecordLacks)
{
    SavedPrescription rx;
    rx.examination = QStringLiteral("   ");
    rx.examinationDataJson = QString();
    rx.diagnosis = QStringLiteral("Dengue");
    rx.plan = QStringLiteral("Review");
    const QJsonObject server{
        {"examination", " Pallor "},
        {"examination_data", QJsonArray{QJsonObject{{"name", "Pallor"}}}},
        {"diagnosis", "Typhoid"},
        {"diagnosis_data", QJsonArray{}},
        {"advice_list", QJsonArray{}},
        {"follow_up_checklist", QJsonArray{" CBC "}},
        {"referral", " Surgery "},
        {"plan", "Admit"},
        {"notes", "  "},
        {"risk_factor", " Smoker "},
        {"follow_up_date", "2026-03-21"},
    };
    PatientFollowUpService::fillServerSections(rx, server);
    EXPECT_EQ(rx.examination, "Pallor");
    EXPECT_EQ(rx.examinationDataJson, "") << "only an absent value is replaced";
    EXPECT_EQ(rx.diagnosis, "Dengue");
    EXPECT_EQ(rx.diagnosisDataJson, std::nullopt) << "an empty list fills nothing";
    EXPECT_TRUE(rx.advice.isEmpty());
    EXPECT_EQ(rx.followUpItems, QStringList{"CBC"});
    EXPECT_EQ(rx.referralText, "Surgery");
    EXPECT_EQ(rx.plan, "Review");
    EXPECT_EQ(rx.notes, std::nullopt);
    EXPECT_EQ(rx.riskFactor, "Smoker");
    EXPECT_EQ(rx.followUpDate, QDateTime(QDate(2026, 3, 21), QTime(0, 0)));
}

TEST_F(FollowUpTest, TheLatestPrescriptionIsThePatientsNewest)
{
    stored("older", "P0012345", QString("int-7"), "Rahima Khatun", 30);
    stored("newer", "P0012345", QString("int-7"), "Rahima Khatun", 3);
    stored("other", "P0099999", QString("int-9"), "Karim Mia", 1);
    EXPECT_EQ(latestId(patient("P0012345", "int-7", "Rahima Khatun")), "newer");
    EXPECT_EQ(latestId(patient("P0055555", "int-5", "Nobody")), "none");
}

// The second lookup drops the display id's "P": what it finds counts only when it is the
// patient's own.
TEST_F(FollowUpTest, TheLookupWithoutThePNeverTakesAnotherPatientsPrescription)
{
    stored("same-name", "123", std::nullopt, "Rahima Khatun", 5);
    EXPECT_EQ(latestId(patient("P123", "int-7", "Rahima Khatun")), "same-name");
    EXPECT_EQ(latestId(patient("P123", "int-7", "Karim Mia")), "none") << "another patient numbered 123";
    EXPECT_EQ(latestId(patient("p123", "int-7", "Rahima Khatun")), "none") << "only a capital P is dropped";

    // The same name under another internal key is a namesake.
    stored("namesake", "456", QString("int-2"), "Rahima Khatun", 1);
    EXPECT_EQ(latestId(patient("P456", "int-8", "Rahima Khatun")), "none");
}

TEST_F(FollowUpTest, AnIdThatOnlyCollidesAcrossFieldsIsNotThePatient)
{
    // Another patient whose internal key happens to be this patient's display id.
    stored("collision", "P0077777", QString("P0012345"), "Karim Mia", 1);
    EXPECT_EQ(latestId(patient("P0012345", "int-7", "Rahima Khatun")), "none");
}

TEST_F(FollowUpTest, TheFollowUpCarriesTheSectionsAndMedicinesUnderNewIds)
{
    auto source = stored("earlier", "P0012345", QString("int-7"), "Rahima Khatun", 10);
    source->chiefComplaint = QStringLiteral("Fever");
    source->investigationDataJson = QStringLiteral(R"([{"name":"CBC"}])");
    source->advice = {QStringLiteral("Rest")};
    source->followUpItems = QStringList{QStringLiteral("CBC")};
    source->followUpDate = now.addDays(-3);
    source->phone = QStringLiteral("01700000000");
    source->bloodGroup = QStringLiteral("B+");
    source->serverId = QStringLiteral("3f2504e0-4f89-11d3-9a0c-0305e82c3301");
    source->prescriptionUuid = QStringLiteral("123456789");
    source->syncStatus = true;
    auto line = std::make_shared<SavedMedicine>();
    line->id = QStringLiteral("m1");
    line->name = QStringLiteral("Napa");
    line->dosage = QStringLiteral("1+0+1");
    line->schedulesJson = QStringLiteral(R"([{"type":"tablet"}])");
    line->premedForId = QStringLiteral("m0");
    line->combinedMedicines = {std::make_shared<SavedMedicine>()};
    source->medicines = {line};

    QJsonObject p = patient("P0012345", "int-7", "Rahima Khatun");
    p.insert("phone", "");
    const auto rx = followUps.buildFollowUpPrescription(p, *source);

    EXPECT_TRUE(isUuid(rx->id));
    EXPECT_EQ(rx->createdAt, now);
    EXPECT_EQ(rx->patientName, "Rahima Khatun");
    EXPECT_EQ(rx->patientId, "P0012345");
    EXPECT_EQ(rx->internalPatientId, "int-7");
    EXPECT_EQ(rx->phone, "") << "an empty phone in the map is kept";
    EXPECT_EQ(rx->bloodGroup, "B+") << "an absent key takes the source's";
    EXPECT_EQ(rx->chiefComplaint, "Fever");
    EXPECT_EQ(rx->investigationDataJson, R"([{"name":"CBC"}])");
    EXPECT_EQ(rx->advice, QStringList{"Rest"});
    EXPECT_EQ(rx->followUpItems, QStringList{"CBC"});
    EXPECT_EQ(rx->followUpDate, std::nullopt);
    EXPECT_EQ(rx->serverId, std::nullopt);
    EXPECT_EQ(rx->prescriptionUuid, std::nullopt);
    EXPECT_FALSE(rx->syncStatus);

    ASSERT_EQ(rx->medicines.size(), 1);
    const auto &copied = *rx->medicines.first();
    EXPECT_TRUE(isUuid(copied.id));
    EXPECT_EQ(copied.name, "Napa");
    EXPECT_EQ(copied.dosage, "1+0+1");
    EXPECT_EQ(copied.schedulesJson, R"([{"type":"tablet"}])");
    EXPECT_EQ(copied.premedForId, std::nullopt);
    ASSERT_EQ(copied.combinedMedicines.size(), 1);
    EXPECT_NE(copied.combinedMedicines.first(), line->combinedMedicines.first()) << "a copy, not the source's line";
}

TEST_F(FollowUpTest, AnotherPatientsPrescriptionNeverSeedsAFollowUp)
{
    const auto karims = stored("karim", "P0099999", QString("int-9"), "Karim Mia", 2);
    EXPECT_THROW(followUps.buildFollowUpPrescription(patient("P0012345", "int-7", "Rahima Khatun"), *karims),
                 std::invalid_argument);
    // A backend map read for the patient is his by construction.
    const auto fromServer
        = followUps.fromApiMap(QJsonObject{{"diagnosis", "Dengue"}}, patient("P0012345", "int-7", "Rahima Khatun"));
    EXPECT_EQ(
        followUps.buildFollowUpPrescription(patient("P0012345", "int-7", "Rahima Khatun"), *fromServer)->diagnosis,
        "Dengue");
}

} // namespace
