// The doctor's own encrypted sync boxes: taking over the shared boxes of earlier versions,
// and a step bound to the doctor who started it.
#include "sync_fixture.h"

#include "services/database/box_catalogue.h"

#include <QFile>

using namespace orvanta;
using namespace orvanta::test;
using namespace std::chrono_literals;

namespace {

using PDS = PatientDatabaseService;

class SyncBoxesTest : public SyncFixture
{
protected:
    QByteArray fileOf(const QString &box) const
    {
        QFile f(dir.file(box.toLower() + QStringLiteral(".hoardex")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // A prescription of the signed-in doctor.
    void prescription(const QString &id)
    {
        auto rx = std::make_shared<SavedPrescription>();
        rx->id = id;
        rx->patientName = "Rahim";
        rx->patientId = "P0000001";
        rx->createdAt = now;
        run(prescriptions().savePrescription(rx));
    }

    // The shared, unencrypted boxes an earlier version left, owned by `owner`.
    void sharedBoxes(const QString &owner, const QStringList &metadataIds)
    {
        auto settings = run(opener->open<hoardex::HoardexValue>(QStringLiteral("sync_settings")));
        run(settings->put(hoardex::HoardexKey(QStringLiteral("sync_owner")), hoardex::HoardexValue(owner)));
        run(settings->put(hoardex::HoardexKey(QStringLiteral("sync_cursor_patients")),
                          hoardex::HoardexValue(QStringLiteral("2026-03-01T10:00:00.000Z"))));
        run(settings->close());
        if (!engine.isAdapterRegistered(record_type::kSyncMetadata))
            engine.registerAdapter(std::make_shared<SyncMetadataAdapter>());
        auto metadata = run(opener->open<SyncMetadata>(QStringLiteral("sync_metadata")));
        for (const QString &id : metadataIds) {
            auto entry = std::make_shared<SyncMetadata>(id, now, QStringLiteral("prescription"));
            entry->markSynced(QStringLiteral("srv-") + id);
            run(metadata->put(hoardex::HoardexKey(id), entry));
        }
        run(metadata->close());
    }
};

TEST_F(SyncBoxesTest, TheSharedBoxesOfTheirOwnerMoveIntoHisEncryptedBoxesOnce)
{
    prescription("rx-mine");
    sharedBoxes(QStringLiteral("42"), {"rx-mine", "rx-another-doctors"});

    const SyncScope own = scope();
    EXPECT_EQ(own.getSyncCursor(), QStringLiteral("2026-03-01T10:00:00.000Z"));
    ASSERT_TRUE(own.metadata()->get(hoardex::HoardexKey(QStringLiteral("rx-mine"))));
    EXPECT_EQ(own.metadata()->get(hoardex::HoardexKey(QStringLiteral("rx-mine")))->serverId, "srv-rx-mine");
    EXPECT_FALSE(own.metadata()->containsKey(hoardex::HoardexKey(QStringLiteral("rx-another-doctors"))));

    // Whatever is not his stays where it was; the emptied settings box is gone.
    EXPECT_FALSE(run(engine.boxExists(QStringLiteral("sync_settings"))));
    auto shared = run(opener->open<SyncMetadata>(QStringLiteral("sync_metadata")));
    EXPECT_EQ(shared->keyList().size(), 1u);
    EXPECT_TRUE(shared->containsKey(hoardex::HoardexKey(QStringLiteral("rx-another-doctors"))));
    run(shared->close());

    // His own boxes are per user and not readable on disk.
    EXPECT_EQ(own.settings()->name(), QStringLiteral("sync_settings_user_42"));
    EXPECT_EQ(own.metadata()->name(), QStringLiteral("sync_metadata_user_42"));
    run(own.settings()->compact());
    EXPECT_FALSE(fileOf(own.settings()->name()).contains("2026-03-01T10:00:00"));
    EXPECT_FALSE(fileOf(own.metadata()->name()).contains("srv-rx-mine"));

    // Once: a later shared box is not looked at again for him.
    run(own.settings()->close());
    run(own.metadata()->close());
    sharedBoxes(QStringLiteral("42"), {"rx-mine"});
    run(scope().setSyncCursor(QStringLiteral("mine-now")));
    EXPECT_EQ(scope().getSyncCursor(), QStringLiteral("mine-now"));
    EXPECT_TRUE(run(engine.boxExists(QStringLiteral("sync_settings"))));
}

TEST_F(SyncBoxesTest, AnotherDoctorsSharedSettingsAreLeftAlone)
{
    sharedBoxes(QStringLiteral("7"), {});
    EXPECT_FALSE(scope().getSyncCursor().has_value());
    auto shared = run(opener->open<hoardex::HoardexValue>(QStringLiteral("sync_settings")));
    EXPECT_EQ(shared->get(hoardex::HoardexKey(QStringLiteral("sync_cursor_patients"))).toString(),
              "2026-03-01T10:00:00.000Z");
}

// A download under way when another doctor signs in writes nothing: neither into the new
// doctor's boxes nor, as if nothing happened, into the first one's.
TEST_F(SyncBoxesTest, AStepDropsItsResultsWhenItsDoctorIsNoLongerSignedIn)
{
    run(scope().setSyncCursor(server().clock.toString(Qt::ISODateWithMs)));
    server().put(QJsonObject{{"name", "Downloaded Late"}, {"phone", "01711000077"}});
    backend.failNext("GET", "/api/rx/patients", FakeFailure::delayed(300));

    auto running = sync().syncPatients();
    ASSERT_TRUE(waitUntil([&] { return backend.count("GET", "/api/rx/patients") == 1; }));
    doctor.begin(QStringLiteral("8"));
    run(patients().init());
    const SyncResult r = run(std::move(running));

    ASSERT_EQ(r.errors.size(), 1);
    EXPECT_TRUE(r.errors.first().contains("signed out")) << r.errors.first().toStdString();
    EXPECT_TRUE(patients().getAllPatients().isEmpty()) << "nothing in the new doctor's patients";
    EXPECT_FALSE(scope().getSyncCursor().has_value()) << "nor in his sync settings";

    doctor.begin(QStringLiteral("42"));
    run(patients().init());
    EXPECT_TRUE(patients().getAllPatients().isEmpty());
    EXPECT_EQ(scope().getSyncCursor(), server().clock.addSecs(-1).toString(Qt::ISODateWithMs));
}

} // namespace
