// The application-wide state holders: the AI job register and the sync status holder.

#include "providers/ai_job_provider.h"
#include "providers/sync_provider.h"
#include "services/config/preferences.h"
#include "services/notifications/notification_service.h"
#include "support/test_support.h"

#include <QCoro/QCoroTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <chrono>

using namespace orvanta;
using orvanta::test::run;

namespace {

class CountingPresenter final : public NotificationPresenter
{
public:
    bool show(const LocalNotification &n) override
    {
        titles.append(n.title);
        return true;
    }
    QStringList titles;
};

class AiJobProviderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Preferences::useFileForTesting(dir.file("prefs.ini"));
        presenter = std::make_shared<CountingPresenter>();
        notifications.setPresenter(presenter);
        run(notifications.initialize());
    }
    QJsonArray stored() const
    {
        const auto text = Preferences::instance().getString(AiJobProvider::kPrefsKey);
        return text ? QJsonDocument::fromJson(text->toUtf8()).array() : QJsonArray();
    }
    test::TempDir dir;
    std::shared_ptr<CountingPresenter> presenter;
    NotificationService notifications;
};

TEST_F(AiJobProviderTest, UnreadResultsPersistUntilAcknowledgedAndNotifyOnlyInTheBackground)
{
    AiJobProvider jobs(Preferences::instance(), &notifications);
    jobs.markCompleted("never.started");
    EXPECT_TRUE(jobs.unreadReady().isEmpty());

    jobs.markRunning("cardio.risk", AiJobSurface::aiTools, "Risk score");
    EXPECT_TRUE(jobs.isRunning("cardio.risk"));
    EXPECT_EQ(jobs.job("cardio.risk")->categoryId, QString("cardio"));
    jobs.markCompleted("cardio.risk");
    EXPECT_TRUE(presenter->titles.isEmpty()) << "in front: no notification";

    jobs.appInForeground = false;
    jobs.markRunning("scribe.structure.s1", AiJobSurface::scribe, "Scribe structured note", QString("s1"));
    run(QCoro::sleepFor(std::chrono::milliseconds(2)));
    jobs.markCompleted("scribe.structure.s1");
    jobs.markRunning("rx_panel.diagnosis", AiJobSurface::prescriptionPanel, "AI Diagnosis Suggestions");
    jobs.markFailed("rx_panel.diagnosis");
    EXPECT_EQ(presenter->titles, (QStringList{"Scribe structured note", "AI Diagnosis Suggestions failed"}));

    ASSERT_EQ(jobs.unreadReady().size(), 2);
    EXPECT_EQ(jobs.unreadReady().first().screenId, QString("scribe.structure.s1")) << "newest first";
    EXPECT_EQ(stored().size(), 2) << "failed jobs are not persisted";

    jobs.acknowledge("scribe.structure.s1");
    EXPECT_EQ(stored().size(), 1);
    jobs.acknowledge("cardio.risk");
    EXPECT_FALSE(Preferences::instance().containsKey(AiJobProvider::kPrefsKey));
}

TEST_F(AiJobProviderTest, RestoreAndOpen)
{
    QJsonArray list;
    list.append(QJsonObject{{"screenId", "scrivet.chat42"}, {"surface", "scrivet"}, {"title", "Q"},
                            {"updatedAt", "2026-01-02T10:00:00.000"}, {"payload", QJsonValue()}});
    list.append(QJsonObject{{"screenId", "x.y"}, {"surface", "hologram"}});
    list.append(QJsonObject{{"screenId", ""}});
    list.append(QJsonValue(3));
    Preferences::instance().setString(AiJobProvider::kPrefsKey, QString::fromUtf8(QJsonDocument(list).toJson()));

    AiJobProvider provider(Preferences::instance(), &notifications); // restores on creation
    AiJobProvider *jobs = &provider;
    run(QCoro::sleepFor(std::chrono::milliseconds(1)));
    ASSERT_EQ(jobs->unreadReady().size(), 2);
    EXPECT_EQ(jobs->job("x.y")->surface, AiJobSurface::aiTools) << "unknown surface";
    EXPECT_EQ(jobs->job("x.y")->title, QString("AI answer"));

    int chats = 0;
    jobs->openChatFromJob = [&] { ++chats; };
    jobs->openJob("scrivet.chat42");
    EXPECT_EQ(jobs->pendingChatPayload, QString("chat42"));
    EXPECT_EQ(chats, 1);
    EXPECT_FALSE(jobs->job("scrivet.chat42")->unread);

    EXPECT_EQ(AiJobProvider::parseAiToolsScreenId(".a"), std::nullopt);
    EXPECT_EQ(AiJobProvider::parseAiToolsScreenId("a."), std::nullopt);
    EXPECT_EQ(AiJobProvider::parseAiToolsScreenId("ab"), std::nullopt);
    EXPECT_EQ(AiJobProvider::parseAiToolsScreenId("a.b.c"), std::make_pair(QString("a"), QString("b.c")));
}

QCoro::Task<void> sleepMs(int ms) { co_await QCoro::sleepFor(std::chrono::milliseconds(ms)); }

struct FakeSync
{
    bool online = true;
    int pending = 0;
    bool failTemplates = false;
    bool failPatients = false;
    QStringList calls;

    SyncOperations ops()
    {
        SyncOperations o;
        o.getPendingSyncCount = [this]() -> QCoro::Task<int> { co_return pending; };
        o.hasInternetConnection = [this]() -> QCoro::Task<bool> { co_return online; };
        o.syncPrescriptions = [this]() -> QCoro::Task<void> { calls << "prescriptions"; co_return; };
        o.syncTabOrder = [this]() -> QCoro::Task<void> { calls << "tabOrder"; co_return; };
        o.syncTemplates = [this]() -> QCoro::Task<void> {
            calls << "templates";
            if (failTemplates)
                throw std::runtime_error("server said no");
            co_return;
        };
        o.syncMedicineAdvice = [this]() -> QCoro::Task<void> { calls << "advice"; co_return; };
        o.syncPatients = [this]() -> QCoro::Task<void> {
            calls << "patients";
            co_await sleepMs(10);
            if (failPatients)
                throw std::runtime_error("patients failed");
        };
        return o;
    }
};

TEST(SyncProviderTest, StartupSyncStatesAndOnceOnly)
{
    struct Case
    {
        const char *name;
        bool online;
        int pending;
        bool failTemplates;
        SyncStatus expected;
        QStringList calls;
    };
    const Case cases[] = {
        {"offline", false, 3, false, SyncStatus::offline, {}},
        {"nothing pending", true, 0, false, SyncStatus::success, {"tabOrder", "templates", "advice"}},
        {"pending", true, 2, false, SyncStatus::success, {"prescriptions", "tabOrder", "templates", "advice"}},
        {"failure", true, 0, true, SyncStatus::error, {"tabOrder", "templates"}},
    };
    for (const Case &c : cases) {
        FakeSync fake{c.online, c.pending, c.failTemplates};
        SyncProvider sync(fake.ops(), nullptr);
        sync.successHoldMs = 10;
        run(sync.initialize());
        EXPECT_EQ(sync.status(), c.expected) << c.name;
        EXPECT_EQ(fake.calls, c.calls) << c.name;
        EXPECT_EQ(sync.pendingCount(), c.pending) << c.name;
        EXPECT_TRUE(sync.isInitialized());
        run(sync.initialize());
        EXPECT_EQ(fake.calls, c.calls) << c.name << ": runs once";
        if (c.expected == SyncStatus::success) {
            EXPECT_TRUE(sync.lastSyncTime().has_value());
            run(sleepMs(30));
            EXPECT_EQ(sync.status(), SyncStatus::idle) << c.name;
        }
    }
}

TEST(SyncProviderTest, DeltaSyncsDoNotOverlapAndAlwaysClearTheFlag)
{
    FakeSync fake;
    fake.failPatients = true;
    SyncProvider sync(fake.ops(), nullptr);
    auto first = sync.onPatientsDirtyPoke(QString("patients.dirty"));
    EXPECT_TRUE(sync.isDeltaSyncing());
    run(sync.triggerDeltaSync()); // dropped while one runs
    run(std::move(first));
    EXPECT_EQ(fake.calls, QStringList{"patients"});
    EXPECT_FALSE(sync.isDeltaSyncing());
}

TEST(SyncProviderTest, WithoutASyncServiceTheStartupSyncIsOffline)
{
    SyncProvider sync(SyncOperations::unavailable(), nullptr);
    run(sync.initialize());
    EXPECT_EQ(sync.status(), SyncStatus::offline);
}

} // namespace
