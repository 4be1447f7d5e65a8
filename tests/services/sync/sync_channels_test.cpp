// The appointment, template, advice and tab-order channels against the fake backend.
#include "sync_fixture.h"

#include "services/clinical/tab_order_service.h"
#include "services/database/appointment_database_service.h"
#include "services/database/box_catalogue.h"
#include "services/medicine/medicine_advice_service.h"
#include "services/prescription/prescription_template_service.h"
#include "support/backend/fake_backend_channels.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace orvanta;
using namespace orvanta::test;

namespace {

const QString kAppointments = QStringLiteral("/api/v1/appointments");
const QString kTabOrder = QStringLiteral("/api/v1/user/preferences/tab-order");

class SyncChannelsTest : public SyncFixture
{
protected:
    void SetUp() override
    {
        SyncFixture::SetUp();
        backend.install(registerFakeBackendChannels);
        run(appointments().init());
        run(sync().boxes().ensureBoxesOpen());
    }

    FakeChannelsState &channels() { return backend.state<FakeChannelsState>(); }

    QJsonObject appointment(qint64 id, const QString &status)
    {
        return QJsonObject{{"id", id},
                           {"patient_name", "Rahim Uddin"},
                           {"appointment_date", "2026-03-14"},
                           {"status", status},
                           {"payment_status", "unpaid"},
                           {"created_at", "2026-03-14T08:00:00Z"},
                           {"updated_at", "2026-03-14T08:00:00Z"}};
    }

    // Stored here from the backend, then completed locally (an unsent change).
    void completedLocally(qint64 id)
    {
        run(appointments().upsertAppointment(Appointment::fromJson(appointment(id, "waiting"))));
        run(appointments().updateAppointmentStatus(id));
    }

    std::shared_ptr<SavedAppointment> local(qint64 id) { return appointments()._getAppointmentsBox()->get(id); }

    bool hasWatermark() { return settingsText("last_sync_appointments").has_value(); }

    std::shared_ptr<PrescriptionTemplate> localTemplate(const QString &id, std::optional<QString> serverId)
    {
        PrescriptionTemplate::PrescriptionData data;
        data.id = id;
        data.name = "Fever " + id;
        data.diagnosis = "Viral fever";
        auto t = PrescriptionTemplate::fromPrescriptionData(data);
        t->serverId = serverId;
        run(templates().init());
        run(templates().saveTemplate(t));
        return t;
    }

    static QString tabs(const char *firstId)
    {
        return QString(R"([{"id":"%1","label":"%1","order":0,"isVisible":true}])").arg(firstId);
    }
};

// --- appointments ---------------------------------------------------------------------------

TEST_F(SyncChannelsTest, AppointmentChangesGoUpAndTheBackendsCopiesComeDownSinceTheWatermark)
{
    channels().putAppointment(appointment(7, "waiting"));
    channels().putAppointment(appointment(8, "waiting"));
    completedLocally(7);

    const SyncResult r = run(sync().syncAppointments());
    EXPECT_EQ(r, (SyncResult{1, 2, 0, {}}));
    const auto puts = requestsTo("PUT", kAppointments + "/{id}");
    ASSERT_EQ(puts.size(), 1);
    EXPECT_EQ(puts.first().path, kAppointments + "/7");
    EXPECT_EQ(puts.first().json(), (QJsonObject{{"status", "completed"}, {"payment_status", "unpaid"}}));
    EXPECT_FALSE(local(7)->pendingSync);
    EXPECT_EQ(local(7)->status, "completed");
    EXPECT_EQ(local(8)->status, "waiting");

    auto gets = requestsTo("GET", kAppointments);
    ASSERT_EQ(gets.size(), 1);
    EXPECT_EQ(gets.first().query.query(), "per_page=200") << "no watermark yet";

    run(sync().syncAppointments());
    gets = requestsTo("GET", kAppointments);
    ASSERT_EQ(gets.size(), 2);
    const QString after = gets.last().query.queryItemValue("updated_after", QUrl::FullyDecoded);
    EXPECT_TRUE(QDateTime::fromString(after, Qt::ISODateWithMs).isValid()) << after.toStdString();
    EXPECT_TRUE(after.endsWith('Z')) << "sent in UTC";
}

TEST_F(SyncChannelsTest, AnUnsentLocalChangeSurvivesDownloadsUntilItsUploadSucceeds)
{
    channels().putAppointment(appointment(7, "waiting"));
    completedLocally(7);
    backend.failNext("PUT", kAppointments + "/{id}", FakeFailure::withStatus(404));

    const SyncResult failed = run(sync().syncAppointments());
    EXPECT_EQ(failed.errors, QStringList{"Upload appointment 7 failed: HTTP 404"});
    EXPECT_EQ(failed.uploaded, 0);
    EXPECT_EQ(failed.downloaded, 1) << "counted although the local copy was kept";
    EXPECT_TRUE(local(7)->pendingSync);
    EXPECT_EQ(local(7)->status, "completed");
    EXPECT_FALSE(hasWatermark()) << "a failed run repeats its window";

    // The backend changes it meanwhile; once the upload goes through, its copy wins.
    QJsonObject changed = channels().appointments.value(7);
    changed.insert("payment_status", "paid");
    channels().putAppointment(changed);
    const SyncResult next = run(sync().syncAppointments());
    EXPECT_TRUE(next.errors.isEmpty()) << next.errors.join("; ").toStdString();
    EXPECT_FALSE(local(7)->pendingSync);
    EXPECT_TRUE(hasWatermark());
}

TEST_F(SyncChannelsTest, AnAppointmentDownloadWithoutAnyAnswerIsNoError)
{
    channels().putAppointment(appointment(7, "waiting"));
    backend.failNext("GET", kAppointments, FakeFailure::dropped(), -1);
    const SyncResult r = run(sync().syncAppointments());
    EXPECT_EQ(r, SyncResult());
    EXPECT_TRUE(hasWatermark());
}

// --- templates ------------------------------------------------------------------------------

TEST_F(SyncChannelsTest, TemplatesGoUpByCreateOrUpdateAndOnlyNewServerTemplatesComeDown)
{
    channels().templates.insert(702, QJsonObject{{"id", 702}, {"name", "Known"}});
    channels().templates.insert(703, QJsonObject{{"id", 703}, {"name", "Server only"}});
    auto fresh = localTemplate("t-new", QString());
    auto known = localTemplate("t-known", QString("702"));

    const SyncResult r = run(sync().syncTemplates());
    EXPECT_EQ(r, (SyncResult{2, 1, 0, {}}));

    const auto posts = requestsTo("POST", "/api/rx/templates");
    ASSERT_EQ(posts.size(), 1);
    EXPECT_FALSE(posts.first().json().contains("id")) << "a new template is created without an id";
    EXPECT_EQ(requestsTo("PUT", "/api/rx/templates/{id}").size(), 1);

    EXPECT_TRUE(fresh->isSynced);
    EXPECT_EQ(fresh->serverId.value_or(QString()), "701");
    EXPECT_TRUE(known->isSynced);
    // 701 and 702 are the local templates' server ids: only 703 is stored.
    EXPECT_EQ(templates().getAllTemplates().size(), 3);
    ASSERT_TRUE(templates().getTemplateById("703"));
    EXPECT_EQ(templates().getTemplateById("703")->name, "Server only");
    EXPECT_EQ(templates().getTemplateById("701"), fresh);
}

TEST_F(SyncChannelsTest, ATemplateTheBackendRefusesStaysUnsyncedWithoutAnError)
{
    auto t = localTemplate("t-1", std::nullopt);
    backend.failNext("POST", "/api/rx/templates", FakeFailure::withStatus(500));
    const SyncResult r = run(sync().syncTemplates());
    EXPECT_EQ(r, SyncResult());
    EXPECT_FALSE(t->isSynced);
    EXPECT_EQ(templates().getUnsyncedTemplates().size(), 1);

    EXPECT_EQ(run(sync().syncTemplates()).uploaded, 1);
    EXPECT_TRUE(t->isSynced);
}

// The server id is the backend's text: it stays one path segment, and one that cannot be
// a segment sends nothing.
TEST_F(SyncChannelsTest, ATemplatesServerIdIsEscapedInItsPath)
{
    localTemplate("t-odd", QString("702?x=1/y"));
    auto dots = localTemplate("t-dots", QString(".."));
    const SyncResult r = run(sync().syncTemplates());
    EXPECT_EQ(r.errors.size(), 1) << r.errors.join("; ").toStdString();
    QList<FakeRequest> all;
    for (const auto &req : backend.requests())
        if (req.method == "PUT")
            all.append(req);
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(all.first().path, "/api/rx/templates/702?x=1/y");
    EXPECT_TRUE(all.first().query.isEmpty());
    EXPECT_FALSE(dots->isSynced);
}

// --- advice ---------------------------------------------------------------------------------

TEST_F(SyncChannelsTest, AdviceTextsGoUpWhenMarkedAndAListAnswerAddsTextsAndAdviceObjects)
{
    channels().adviceDownload = QJsonArray{"Rest", QJsonObject{{"advice", "Drink water"}}, 42};
    const SyncResult r = run(sync().syncMedicineAdvice());
    const int defaults = int(MedicineAdviceService::defaultInhalerAdvice().size());
    EXPECT_EQ(r, (SyncResult{defaults, 2, 0, {}}));
    EXPECT_EQ(channels().advice, MedicineAdviceService::defaultInhalerAdvice());
    const QStringList local = advice().getCustomAdvice();
    EXPECT_TRUE(local.contains("Rest"));
    EXPECT_TRUE(local.contains("Drink water"));
    EXPECT_EQ(local.size(), defaults + 2);
    EXPECT_TRUE(advice().needsSync()) << "new texts from the download go up next time";
}

TEST_F(SyncChannelsTest, AdviceStaysMarkedWhenNoUploadSucceededAndAnObjectAnswerIsImported)
{
    backend.failNext("POST", "/api/rx/advice", FakeFailure::withStatus(503), -1);
    channels().adviceDownload = QJsonObject{
        {"custom_advice", QJsonArray{"Rest"}},
        {"medicine_advice_mappings",
         QJsonObject{{"napa", QJsonObject{{"medicine_name", "Napa"}, {"advice_usage", QJsonObject{{"After meal", 3}}}}}}}};
    const SyncResult r = run(sync().syncMedicineAdvice());
    EXPECT_EQ(r, (SyncResult{0, 1, 0, {}}));
    EXPECT_TRUE(advice().needsSync());
    EXPECT_TRUE(advice().getCustomAdvice().contains("Rest"));
    EXPECT_EQ(advice().getMedicineMapping("NAPA ").value("advice_usage").toObject().value("After meal").toInt(), 3);
}

// One refused text keeps the store marked, and only that text goes again.
TEST_F(SyncChannelsTest, OnlyAdviceTheServerConfirmedCountsAsSynced)
{
    run(advice().init());
    const QStringList defaults = MedicineAdviceService::defaultInhalerAdvice();
    ASSERT_EQ(defaults.size(), 3);
    // The second text is refused; the others are taken.
    backend.route("POST", "/api/rx/advice", [this, second = defaults.at(1)](const FakeRequest &r) {
        const QString text = r.json().value("advice").toString();
        if (text == second && channels().advice.size() < 2)
            return FakeReply::failure(503, "Try later");
        channels().advice.append(text);
        return FakeReply::envelope(QJsonObject{}, "Created", 201);
    });
    const SyncResult first = run(sync().syncMedicineAdvice());
    EXPECT_EQ(first.uploaded, 2);
    EXPECT_TRUE(advice().needsSync());

    backend.clearRequests();
    const SyncResult second = run(sync().syncMedicineAdvice());
    EXPECT_EQ(second.uploaded, 1);
    const auto posts = requestsTo("POST", "/api/rx/advice");
    ASSERT_EQ(posts.size(), 1);
    EXPECT_EQ(posts.first().json().value("advice").toString(), defaults.at(1));
    EXPECT_FALSE(advice().needsSync());
}

// --- tab order ------------------------------------------------------------------------------

TEST_F(SyncChannelsTest, AFailedTabOrderPushIsNotUploadedAndThePullKeepsTheUnsentOrder)
{
    doctorPrefs().setString("tab_order_pending_sync", R"(["examination"])");
    doctorPrefs().setString("tab_order_examination", tabs("mine"));
    channels().tabOrders.insert("examination", QJsonDocument::fromJson(tabs("server").toUtf8()).array());
    channels().tabOrders.insert("history", QJsonDocument::fromJson(tabs("h").toUtf8()).array());
    backend.failNext("POST", kTabOrder, FakeFailure::withStatus(500));

    const SyncResult failed = run(sync().syncTabOrder());
    EXPECT_EQ(failed.uploaded, 0);
    EXPECT_EQ(failed.downloaded, 1);
    EXPECT_EQ(failed.errors, QStringList{"Tab order upload failed; kept for the next sync"});
    EXPECT_EQ(doctorPrefs().getString("tab_order_examination").value_or(QString()), tabs("mine"));
    EXPECT_TRUE(doctorPrefs().getString("tab_order_history").has_value()) << "other sections are taken over";
    EXPECT_TRUE(run(tabOrder->hasPendingSync()));

    const SyncResult next = run(sync().syncTabOrder());
    EXPECT_EQ(next, (SyncResult{1, 1, 0, {}}));
    EXPECT_FALSE(run(tabOrder->hasPendingSync()));
    EXPECT_EQ(channels().tabOrders.value("examination").toArray(), QJsonDocument::fromJson(tabs("mine").toUtf8()).array());
    EXPECT_TRUE(tabOrder->getLastSyncTime().has_value());
}

TEST_F(SyncChannelsTest, ThreeServerErrorsPauseTabOrderPulls)
{
    backend.failNext("GET", kTabOrder, FakeFailure::withStatus(500), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(run(sync().syncTabOrder()).downloaded, 0);
    EXPECT_EQ(run(sync().syncTabOrder()).downloaded, 0);
    EXPECT_EQ(backend.count("GET", kTabOrder), 3) << "paused after the third";
}

} // namespace
