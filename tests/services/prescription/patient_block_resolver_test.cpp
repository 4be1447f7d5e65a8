// The patient block after the patient has an id: the register's record gives the display id
// and the record key, the backend's copy is fetched and kept and fills the blanks; what the
// doctor typed stays, and an unknown patient, a refused request or no network change nothing.
#include "../sync/sync_fixture.h"

#include "models/appointment/appointment.h"
#include "services/prescription/appointment_patient_binder.h"
#include "services/prescription/patient_block_resolver.h"
#include "services/prescription/prescription_workspace_state.h"

using namespace orvanta;
using orvanta::test::FakeFailure;
using orvanta::test::run;

namespace {

class PatientBlockResolverTest : public orvanta::test::SyncFixture
{
protected:
    PatientBlockResolver resolver{
        {.findStored = [this](QString id) -> std::shared_ptr<const SavedPatient> {
             return patients().isInitialized() ? patients().getPatientById(id) : nullptr;
         },
         .fetchPatient = [this](QString id) { return api.getPatientByPatientId(id); },
         .savePatient = [this](QJsonObject map) { return patients().savePatient(std::move(map)); }}};

    std::unique_ptr<PrescriptionWorkspaceState> workspace(PrescriptionPatientInfo info)
    {
        auto state = std::make_unique<PrescriptionWorkspaceState>(
            PrescriptionWorkspaceState::Deps{.meaningfulContent = [](const QJsonObject &) { return false; },
                                             .mirror = {},
                                             .clock = [this] { return now; }});
        state->setPatientInfo(info);
        return state;
    }

    static PrescriptionPatientInfo block(QString patientId, PrescriptionPatientInfo::OptionalFields opt = {},
                                         QString name = "Rahima Khatun", QString age = "34 Y", QString gender = "")
    {
        return PrescriptionPatientInfo(name, age, gender, "2026-03-14", patientId, opt);
    }

    // The backend holds this patient (id and PID given by it); returns its record id.
    QString onServer(QJsonObject patient)
    {
        return QString::number(server().put(std::move(patient)).value("id").toInteger());
    }

    qsizetype patientLookups() const
    {
        qsizetype n = 0;
        for (const auto &r : requestsTo("GET", "/api/v1/patients"))
            n += r.query.hasQueryItem("patient_id") ? 1 : 0;
        return n;
    }
};

// ---- after an appointment's patient got its ids ---------------------------------------------

TEST_F(PatientBlockResolverTest, AnAppointmentPatientsIdsAreResolvedAndThePatientRefreshed)
{
    std::vector<QCoro::Task<void>> resolving;
    AppointmentPatientBinder binder(
        {.createPatient
         = [this](PatientService::CreateInput in) { return patientRegister->createPatient(std::move(in)); },
         .readIds = {},
         .writeIds = {},
         .savePatient = [this](QJsonObject map) { return patients().savePatient(map); },
         .startWaitLimit = [](std::function<void()>) {},
         .idsApplied
         = [&](QPointer<PrescriptionWorkspaceState> s) { resolving.push_back(resolver.resolveDisplayId(s)); }});
    auto ws = workspace(block("", {.email = "rahima@example.test", .occupation = "Teacher"}));
    auto appointment = std::make_shared<Appointment>();
    appointment->id = 77;
    ws->setBoundAppointment(appointment);

    ASSERT_TRUE(run(binder.awaitPatientId(QPointer(ws.get()))));
    ASSERT_EQ(resolving.size(), 1u);
    run(std::move(resolving.front()));

    const auto &p = ws->patientInfo();
    const QJsonObject created = server().patients.first();
    EXPECT_EQ(p.patientId(), created.value("patient_id").toString());
    EXPECT_EQ(p.internalPatientId(), QString::number(created.value("id").toInteger()));
    EXPECT_EQ(patientLookups(), 1) << "refreshed once, by the record key";
    ASSERT_NE(patients().getPatientById(*p.internalPatientId()), nullptr);
    EXPECT_EQ(p.name(), "Rahima Khatun");
    EXPECT_EQ(p.gender(), "") << "an unknown sex stays unknown";
    EXPECT_EQ(p.email(), QString("rahima@example.test"));
    EXPECT_EQ(p.occupation(), QString("Teacher"));
}

// ---- the register's record ------------------------------------------------------------------

TEST_F(PatientBlockResolverTest, TheRegistersRecordGivesTheDisplayIdAndFillsBlanks)
{
    run(patients().savePatient(QJsonObject{{"id", "1001"},
                                           {"patient_id", "P0001001"},
                                           {"name", "Rahima K."},
                                           {"phone", "01711000000"},
                                           {"blood_group", "O+"},
                                           {"gender", "Female"},
                                           {"age_years", 35}}));
    const struct
    {
        const char *label;
        QString blockId;
    } cases[] = {{"by the record key", "1001"}, {"by the display id", "P0001001"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        auto ws = workspace(block(c.blockId, {.address = "Khulna", .referredBy = "Dr. Rahman"}));
        run(resolver.resolveDisplayId(QPointer(ws.get())));
        const auto &p = ws->patientInfo();
        EXPECT_EQ(p.patientId(), "P0001001");
        EXPECT_EQ(p.internalPatientId(), QString("1001"));
        EXPECT_EQ(p.name(), "Rahima Khatun") << "the typed name wins";
        EXPECT_EQ(p.age(), "35y") << "the stored age wins";
        EXPECT_EQ(p.gender(), "Female");
        EXPECT_EQ(p.phone(), QString("01711000000"));
        EXPECT_EQ(p.bloodGroup(), QString("O+"));
        EXPECT_EQ(p.address(), QString("Khulna"));
        EXPECT_EQ(p.referredBy(), QString("Dr. Rahman"));
    }
}

TEST_F(PatientBlockResolverTest, NothingHappensWithoutIdOrRecord)
{
    run(patients().savePatient(QJsonObject{{"id", "T-LOCAL-1"}, {"name", "Offline"}}));
    const struct
    {
        const char *label;
        PrescriptionPatientInfo before;
        bool refreshes;
    } cases[] = {
        {"no id", block(""), false},
        {"not in the register", block("P0009999"), false},
        // Keyed by the block's id: the ids stay, the internal one included.
        {"record without display id", block("T-LOCAL-1", {.internalPatientId = "T-LOCAL-1"}), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        backend.clearRequests();
        auto ws = workspace(c.before);
        run(resolver.resolveDisplayId(QPointer(ws.get())));
        EXPECT_EQ(ws->patientInfo().patientId(), c.before.patientId());
        EXPECT_EQ(ws->patientInfo().internalPatientId(), c.before.internalPatientId());
        EXPECT_EQ(ws->patientInfo().name(), c.before.name());
        EXPECT_EQ(patientLookups(), c.refreshes ? 1 : 0);
    }
}

// ---- the backend's copy ---------------------------------------------------------------------

TEST_F(PatientBlockResolverTest, TheBackendsPatientIsKeptAndFillsOnlyBlanks)
{
    const QString id = onServer({{"name", "Server Name"},
                                 {"phone", "01811000000"},
                                 {"blood_group", "B+"},
                                 {"address", "Dhaka"},
                                 {"gender", "Female"},
                                 {"age_years", 34}});
    auto ws = workspace(
        block("P-typed", {.internalPatientId = id, .address = "Khulna", .email = "r@example.test"}, "Rahima", "", " "));

    run(resolver.refreshFromBackend(QPointer(ws.get()), id));

    const auto &p = ws->patientInfo();
    EXPECT_EQ(p.name(), "Rahima");
    EXPECT_EQ(p.age(), "34y");
    EXPECT_EQ(p.gender(), "Female");
    EXPECT_EQ(p.phone(), QString("01811000000"));
    EXPECT_EQ(p.bloodGroup(), QString("B+"));
    EXPECT_EQ(p.address(), QString("Khulna"));
    EXPECT_EQ(p.email(), QString("r@example.test"));
    EXPECT_EQ(p.patientId(), "P-typed") << "ids are never replaced by a refresh";
    EXPECT_EQ(p.internalPatientId(), id);
    const auto stored = patients().getPatientById(id);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->bloodGroup, QString("B+"));
}

TEST_F(PatientBlockResolverTest, TheMorePreciseAgeWins)
{
    const struct
    {
        const char *label;
        QJsonObject server;
        QString blockAge;
        QString expected;
    } cases[] = {
        {"the backend's parts", {{"age_years", 2}, {"age_months", 1}}, "6 months", "2y 1m"},
        {"months kept over a text age", {{"age", "1"}}, "6 months", "6 months"},
        {"days kept over zero parts", {{"age_years", 0}, {"age_display", "1y"}}, "10 days", "10 days"},
        {"years replaced", {{"age", "30"}}, "29", "30y"},
        {"no age there", {}, "6 months", "6 months"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        QJsonObject patient = c.server;
        patient.insert("name", "Baby");
        const QString id = onServer(patient);
        auto ws = workspace(block(id, {}, "Baby", c.blockAge));
        run(resolver.refreshFromBackend(QPointer(ws.get()), id));
        EXPECT_EQ(ws->patientInfo().age(), c.expected);
    }
}

TEST_F(PatientBlockResolverTest, AFailedRefreshLeavesTheBlockAndTheRegisterAlone)
{
    const QString known = onServer({{"name", "Known"}, {"blood_group", "A+"}});
    const struct
    {
        const char *label;
        QString id;
        std::optional<FakeFailure> failure;
    } cases[] = {
        {"unknown patient", "P0404040", std::nullopt},
        {"refused", known, FakeFailure::withStatus(403)},
        {"no network", known, FakeFailure::dropped()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        if (c.failure)
            backend.failNext("GET", "/api/v1/patients", *c.failure, -1);
        const PrescriptionPatientInfo before = block(c.id, {.phone = ""});
        auto ws = workspace(before);
        run(resolver.refreshFromBackend(QPointer(ws.get()), c.id));
        EXPECT_EQ(ws->patientInfo(), before);
        EXPECT_EQ(patients().getPatientById(c.id), nullptr);
        backend.clearFailures();
    }
}

TEST_F(PatientBlockResolverTest, AnAnswerForAClosedWorkspaceIsDropped)
{
    const QString id = onServer({{"name", "Known"}});
    backend.failNext("GET", "/api/v1/patients", FakeFailure::delayed(50));
    auto ws = workspace(block(id, {}, ""));
    auto refreshing = resolver.refreshFromBackend(QPointer(ws.get()), id);
    ws.reset();
    run(std::move(refreshing));
    EXPECT_EQ(patients().getPatientById(id), nullptr) << "nothing kept for a workspace that went";
}

} // namespace
