#include "services/database/appointment_database_service.h"
#include "services/database/chunk_loader_service.h"
#include "services/config/preferences.h"
#include "services/sync/connectivity_service.h"
#include "services/sync/online_mode_service.h"

#include "store_fixture.h"
#include "support/test_api.h"

#include <QDir>
#include <QFile>

using namespace orvanta;
using orvanta::test::run;

namespace {

class AppointmentCompletionTest : public orvanta::test::StoreFixture
{
};

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST_F(AppointmentCompletionTest, CompletingMarksOnlyStatusAndPendingUpload)
{
    EXPECT_ANY_THROW(appointments().hasAppointment(1)); // not open yet
    run(appointments().init());
    auto box = appointments()._getAppointmentsBox();
    EXPECT_EQ(box->name(), QStringLiteral("appointments_user_42"));

    auto a = std::make_shared<SavedAppointment>();
    a->id = 7;
    a->status = QStringLiteral("waiting");
    a->patientName = QStringLiteral("Rahima");
    a->serialNumber = 3;
    run(box->put(qint64(7), a));

    EXPECT_TRUE(appointments().hasAppointment(7));
    EXPECT_FALSE(appointments().hasAppointment(8));
    run(appointments().updateAppointmentStatus(8)); // unknown: nothing
    EXPECT_EQ(box->length(), 1);

    for (int i = 0; i < 2; ++i)
        run(appointments().updateAppointmentStatus(7));
    auto stored = box->get(qint64(7));
    EXPECT_EQ(stored->status, QStringLiteral("completed"));
    EXPECT_TRUE(stored->pendingSync);
    EXPECT_EQ(stored->patientName, QStringLiteral("Rahima"));
    EXPECT_EQ(stored->serialNumber, 3);

    // On disk: a reopened box reads the same.
    run(box->close());
    run(appointments().init());
    EXPECT_TRUE(appointments()._getAppointmentsBox()->get(qint64(7))->pendingSync);
}

TEST(OnlineModeServiceTest, OnlineUntilTheStoredChoiceSaysOtherwise)
{
    orvanta::test::TempDir dir;
    Preferences &prefs = orvanta::test::preferencesIn(dir);
    OnlineModeService mode(prefs);
    EXPECT_TRUE(mode.isOnline());
    EXPECT_FALSE(mode.isLoaded());

    int backOnline = 0;
    int changes = 0;
    mode.setBackOnlineCallback([&] { ++backOnline; });
    QObject context;
    QObject::connect(&mode, &OnlineModeService::changed, &context, [&] { ++changes; });

    mode.setOnline(false);
    // A new run reads the stored choice.
    OnlineModeService next(prefs);
    next.setBackOnlineCallback([&] { ++backOnline; });
    QObject::connect(&next, &OnlineModeService::changed, &context, [&] { ++changes; });
    next.init();
    EXPECT_FALSE(next.isOnline());
    EXPECT_TRUE(next.isLoaded());
    next.setOnline(true);
    next.setOnline(true); // the value it holds: nothing
    EXPECT_EQ(backOnline, 1);
    EXPECT_EQ(changes, 3);
}

TEST(ConnectivityServiceTest, OfflineUntilTheFirstCheckThenSignalsChanges)
{
    ConnectivityService c;
    EXPECT_FALSE(c.isOnline());
    EXPECT_FALSE(c.isStarted());

    bool reachable = true;
    int reconnects = 0;
    QList<bool> seen;
    QObject context;
    QObject::connect(&c, &ConnectivityService::connectivityChanged, &context, [&](bool on) { seen.append(on); });
    c.setReconnectCallback([&] { ++reconnects; });
    c.start([&]() -> QCoro::Task<bool> { co_return reachable; });
    EXPECT_TRUE(c.isStarted());
    EXPECT_TRUE(c.isOnline());

    run(c.checkNow());  // no change: no signal
    reachable = false;
    run(c.checkNow());
    reachable = true;
    run(c.checkNow());
    EXPECT_EQ(seen, (QList<bool>{true, false, true}));
    EXPECT_EQ(reconnects, 1) << "the first result is no reconnection";
}

TEST(ChunkLoaderServiceTest, OnlyAListOfDrugsLoads)
{
    orvanta::test::TempDir dir;
    const QString file = dir.file(QString::fromLatin1(ChunkLoaderService::kCdssDatabaseFile));

    EXPECT_TRUE(run(ChunkLoaderService::loadCdssDrugDatabase(dir.path())).isEmpty());  // missing
    writeFile(file, R"([{"name":"Paracetamol"},{"name":"Amoxicillin"}])");
    EXPECT_EQ(run(ChunkLoaderService::loadCdssDrugDatabase(dir.path())).size(), 2);
    writeFile(file, R"({"drugs":[{"name":"Paracetamol"}]})");
    EXPECT_TRUE(run(ChunkLoaderService::loadCdssDrugDatabase(dir.path())).isEmpty());
    writeFile(file, "[{");
    EXPECT_TRUE(run(ChunkLoaderService::loadCdssDrugDatabase(dir.path())).isEmpty());
}
