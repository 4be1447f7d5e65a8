// Prescription history and prescription-appointment links against the fake backend.
#include "backend_fixture.h"

#include "services/api/prescription_link_api.h"

#include <QJsonArray>

using namespace orvanta;
using namespace orvanta::test;

namespace {

const QString kLinks = QStringLiteral("/api/v1/appointments/{id}/prescriptions");

class PrescriptionLinkApiTest : public BackendFixture
{
protected:
    void SetUp() override
    {
        BackendFixture::SetUp();
        backend.install(registerFakeBackendLinks);
        auto &s = backend.state<FakeLinksState>();
        s.appointments = {11};
        s.rxPreviews.insert(QStringLiteral("123456789"),
                            QJsonObject{{QStringLiteral("rx_number"), QStringLiteral("123456789")},
                                        {QStringLiteral("patient_summary"), QStringLiteral("Ayesha, 34 F")},
                                        {QStringLiteral("medicine_count"), 3}});
        s.rxPreviews.insert(QStringLiteral("000000042"), QJsonObject{{QStringLiteral("note"), QStringLiteral("no number")}});
        s.patients.insert(QStringLiteral("501"),
                          QJsonObject{{QStringLiteral("id"), 501},
                                      {QStringLiteral("name"), QStringLiteral("Ayesha")},
                                      {QStringLiteral("prescriptions"),
                                       QJsonArray{QJsonObject{{QStringLiteral("uuid"), QStringLiteral("123456789")}},
                                                  QJsonObject{{QStringLiteral("uuid"), QStringLiteral("987654321")}}}}});
        s.patients.insert(QStringLiteral("a/b"), QJsonObject{{QStringLiteral("prescriptions"), QJsonArray{}}});
        s.rxToPatient.insert(QStringLiteral("123456789"), QStringLiteral("501"));
        signIn();
    }
    PrescriptionLinkApi links{{api}};
};

TEST_F(PrescriptionLinkApiTest, LinkListValidateAndUnlink)
{
    auto validated = run(links.validatePrescriptionForAppointment(11, QStringLiteral("  123456789 ")));
    ASSERT_TRUE(validated.success);
    EXPECT_EQ(validated.data->rxNumber, QStringLiteral("123456789"));
    EXPECT_EQ(validated.data->medicineCount, 3);
    EXPECT_FALSE(validated.data->alreadyLinked);
    EXPECT_FALSE(validated.message().has_value());

    auto linked = run(links.linkPrescriptionToAppointment(11, QStringLiteral(" 123456789 ")));
    ASSERT_TRUE(linked.success);
    EXPECT_EQ(*linked.data, QStringList{QStringLiteral("123456789")});
    const auto posted = requestsTo("POST", kLinks);
    ASSERT_EQ(posted.size(), 1);
    EXPECT_EQ(posted[0].json(), (QJsonObject{{"rx_number", "123456789"}}));  // trimmed
    EXPECT_EQ(posted[0].header("content-type"), "application/json");
    EXPECT_EQ(posted[0].header("authorization"), "Bearer " + kToken.toUtf8());

    const auto list = run(links.getAppointmentLinkedPrescriptions(11));
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0].value("rx_number").toString(), QStringLiteral("123456789"));

    auto again = run(links.linkPrescriptionToAppointment(11, QStringLiteral("123456789")));
    EXPECT_EQ(again.error, RxLinkError::alreadyLinked);
    EXPECT_EQ(again.message(), QStringLiteral("That prescription is already linked to this appointment."));

    auto unlinked = run(links.unlinkPrescriptionFromAppointment(11, QStringLiteral("123456789")));
    ASSERT_TRUE(unlinked.success);
    EXPECT_TRUE(unlinked.data->isEmpty());
    EXPECT_EQ(run(links.unlinkPrescriptionFromAppointment(11, QStringLiteral("123456789"))).error, RxLinkError::notLinked);

    // Validation of a number the answer does not describe still succeeds with a bare preview.
    auto bare = run(links.validatePrescriptionForAppointment(11, QStringLiteral("000000042")));
    ASSERT_TRUE(bare.success);
    EXPECT_EQ(*bare.data, LinkedRx::fromNumber(QStringLiteral("000000042")));
}

TEST_F(PrescriptionLinkApiTest, BackendRefusalsMapToErrors)
{
    EXPECT_EQ(run(links.linkPrescriptionToAppointment(99, QStringLiteral("123456789"))).error,
              RxLinkError::appointmentNotFound);
    EXPECT_EQ(run(links.linkPrescriptionToAppointment(11, QStringLiteral("555555555"))).error,
              RxLinkError::prescriptionNotFound);
    backend.state<FakeLinksState>().limit = 0;
    EXPECT_EQ(run(links.linkPrescriptionToAppointment(11, QStringLiteral("123456789"))).error, RxLinkError::limitReached);

    struct Case
    {
        const char *what;
        FakeFailure failure;
        RxLinkError expected;
    };
    const Case cases[] = {
        {"code in lower case, any status", FakeFailure::withStatus(400, R"({"success":false,"error_code":"already_linked"})"),
         RxLinkError::alreadyLinked},
        {"404 without JSON", FakeFailure::withStatus(404, "Not Found"), RxLinkError::prescriptionNotFound},
        {"403 without code", FakeFailure::withStatus(403, R"({"success":false})"), RxLinkError::unauthorised},
        {"500", FakeFailure::withStatus(500), RxLinkError::unknown},
        {"200 with success false", FakeFailure::withStatus(200, R"({"success":false})"), RxLinkError::unknown},
        {"no answer", FakeFailure::dropped(), RxLinkError::network},
    };
    for (const Case &c : cases) {
        backend.clearFailures();
        backend.failNext("POST", kLinks, c.failure, c.failure.dropConnection ? 2 : 1);
        const auto r = run(links.linkPrescriptionToAppointment(11, QStringLiteral("123456789")));
        EXPECT_FALSE(r.success) << c.what;
        EXPECT_EQ(r.error, c.expected) << c.what;
    }
}

TEST_F(PrescriptionLinkApiTest, LinkedNumbersAreTrimmedAndEmptiesDropped)
{
    backend.failNext("POST", kLinks,
                     FakeFailure::withStatus(201, R"({"success":true,"data":{"linked_rx_numbers":[" 123456789 ","",null]}})"));
    const auto r = run(links.linkPrescriptionToAppointment(11, QStringLiteral("123456789")));
    ASSERT_TRUE(r.success);
    EXPECT_EQ(*r.data, QStringList{QStringLiteral("123456789")});
}

TEST_F(PrescriptionLinkApiTest, RefusedBeforeSending)
{
    for (const QString &bad : {QStringLiteral("12345678"), QStringLiteral("1234567890"), QStringLiteral("12345678a"),
                               QStringLiteral("../../../1")}) {
        EXPECT_EQ(run(links.linkPrescriptionToAppointment(11, bad)).error, RxLinkError::invalidFormat);
        EXPECT_EQ(run(links.unlinkPrescriptionFromAppointment(11, bad)).error, RxLinkError::invalidFormat);
        EXPECT_EQ(run(links.validatePrescriptionForAppointment(11, bad)).error, RxLinkError::invalidFormat);
    }
    run(api.clearToken());
    EXPECT_EQ(run(links.linkPrescriptionToAppointment(11, QStringLiteral("123456789"))).error, RxLinkError::unauthorised);
    EXPECT_TRUE(run(links.getPrescriptionHistory(QStringLiteral("501"))).isEmpty());
    EXPECT_FALSE(run(links.getPatientByPrescriptionUuid(QStringLiteral("123456789"))).has_value());
    EXPECT_TRUE(backend.requests().isEmpty());
}

TEST_F(PrescriptionLinkApiTest, HistoryAndItsPathId)
{
    const auto history = run(links.getPrescriptionHistory(QStringLiteral("501")));
    ASSERT_EQ(history.size(), 2);
    EXPECT_EQ(history[1].value("uuid").toString(), QStringLiteral("987654321"));

    // Unusable ids send nothing.
    backend.clearRequests();
    for (const QString &bad : {QString(), QStringLiteral("."), QStringLiteral(".."), QStringLiteral("5\n01")})
        EXPECT_TRUE(run(links.getPrescriptionHistory(bad)).isEmpty());
    EXPECT_TRUE(backend.requests().isEmpty());

    // Unknown patient, unreadable list.
    EXPECT_TRUE(run(links.getPrescriptionHistory(QStringLiteral("777"))).isEmpty());
    backend.failNext("GET", QStringLiteral("/api/rx/patients/{id}"),
                     FakeFailure::withStatus(200, R"({"success":true,"data":{"prescriptions":[1,{"uuid":"x"}]}})"));
    EXPECT_TRUE(run(links.getPrescriptionHistory(QStringLiteral("501"))).isEmpty());
    EXPECT_FALSE(CapturedLog::text().contains(kToken));
}

TEST_F(PrescriptionLinkApiTest, IdsStayOneEncodedPathSegment)
{
    RawRequestLineServer raw;
    EnvConfig::setRuntimeOverride(QStringLiteral("API_BASE_URL"), raw.origin());
    run(links.getPrescriptionHistory(QStringLiteral("a/b?c#d%e f")));
    ASSERT_EQ(raw.lines.size(), 1);
    EXPECT_EQ(raw.lines[0], "GET /api/rx/patients/a%2Fb%3Fc%23d%25e%20f HTTP/1.1");
}

TEST_F(PrescriptionLinkApiTest, PatientOfAPrescriptionNumber)
{
    const auto patient = run(links.getPatientByPrescriptionUuid(QStringLiteral("123456789")));
    ASSERT_TRUE(patient.has_value());
    EXPECT_EQ(patient->value("name").toString(), QStringLiteral("Ayesha"));
    EXPECT_TRUE(patient->contains("prescriptions"));  // the full record, not the search row
    const auto searches = requestsTo("GET", QStringLiteral("/api/rx/patients"));
    ASSERT_EQ(searches.size(), 1);
    EXPECT_EQ(searches[0].query.queryItemValue(QStringLiteral("per_page")), QStringLiteral("1"));

    // The detail request fails: the search row is the answer.
    backend.failNext("GET", QStringLiteral("/api/rx/patients/{id}"), FakeFailure::withStatus(500));
    const auto row = run(links.getPatientByPrescriptionUuid(QStringLiteral("123456789")));
    ASSERT_TRUE(row.has_value());
    EXPECT_FALSE(row->contains("prescriptions"));
    EXPECT_EQ(row->value("id").toInt(), 501);

    // A plain list in "data" is read too; no rows gives nothing.
    backend.failNext("GET", QStringLiteral("/api/rx/patients"),
                     FakeFailure::withStatus(200, R"({"success":true,"data":[{"id":501}]})"));
    EXPECT_TRUE(run(links.getPatientByPrescriptionUuid(QStringLiteral("123456789"))).has_value());
    EXPECT_FALSE(run(links.getPatientByPrescriptionUuid(QStringLiteral("111111111"))).has_value());

    // A search text with query characters stays one query value.
    run(links.getPatientByPrescriptionUuid(QStringLiteral("1&per_page=99")));
    const auto last = requestsTo("GET", QStringLiteral("/api/rx/patients")).last();
    EXPECT_EQ(last.query.queryItemValue(QStringLiteral("search"), QUrl::FullyDecoded), QStringLiteral("1&per_page=99"));
    EXPECT_EQ(last.query.allQueryItemValues(QStringLiteral("per_page")), QStringList{QStringLiteral("1")});
}

} // namespace
