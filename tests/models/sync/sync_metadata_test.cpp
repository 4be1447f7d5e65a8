#include "models/sync/sync_metadata.h"
#include "models/sync/record_bytes.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

using namespace orvanta;
using orvanta::test::Bytes;
using hoardex::HoardexValue;

namespace {

const QDateTime kT0 = QDateTime::fromMSecsSinceEpoch(1700000000000, Qt::UTC);

hoardex::HoardexImpl &registry()
{
    static hoardex::HoardexImpl engine;
    registerAdapterOnce<SyncMetadataAdapter>(engine);
    return engine;
}

// A SyncMetadata payload with field 8 (retry count) and 9 (next retry) optional.
Bytes metadataBytes(bool withCount, bool withNextRetry)
{
    Bytes b;
    b.u8(20 + 32).u8(8 + (withCount ? 1 : 0) + (withNextRetry ? 1 : 0));
    b.field(0).text("rx-1").field(1).null().field(2).dateTime(kT0).field(3).boolean(false);
    b.field(4).boolean(false).field(5).text("prescription").field(6).null().field(7).text("timeout");
    if (withCount)
        b.field(8).integer(2);
    if (withNextRetry)
        b.field(9).dateTime(kT0.addSecs(240));
    return b;
}

} // namespace

TEST(SyncMetadataAdapter, WritesTenNumberedFieldsInIndexOrder)
{
    SyncMetadata m(QStringLiteral("rx-1"), kT0, QStringLiteral("prescription"));
    m.syncError = QStringLiteral("timeout");
    m.syncRetryCount = 2;
    m.nextRetryAfter = kT0.addSecs(240);

    const QByteArray written = test::encode(registry(), HoardexValue(std::make_shared<SyncMetadata>(m)));
    Bytes expected;
    expected.u8(52).u8(10);
    expected.field(0).text("rx-1").field(1).null().field(2).dateTime(kT0).field(3).boolean(false);
    expected.field(4).boolean(false).field(5).text("prescription").field(6).null().field(7).text("timeout");
    expected.field(8).integer(2).field(9).dateTime(kT0.addSecs(240));
    EXPECT_EQ(written.toHex(' ').toStdString(), expected.bytes().toHex(' ').toStdString());
}

TEST(SyncMetadataAdapter, RoundTripsEveryFieldThroughABox)
{
    test::TempDir dir;
    hoardex::HoardexImpl engine;
    engine.init(dir.path());
    registerAdapterOnce<SyncMetadataAdapter>(engine);

    auto m = std::make_shared<SyncMetadata>(QStringLiteral("rx-9"), kT0, QStringLiteral("investigation_result"));
    m->serverId = QStringLiteral("srv-1");
    m->isSynced = true;
    m->isDeleted = true;
    m->lastSyncAttempt = kT0.addSecs(5);
    m->syncError = QStringLiteral("e");
    m->syncRetryCount = 4;
    m->nextRetryAfter = kT0.addSecs(60);
    {
        auto box = test::run(engine.openBox<SyncMetadata>(QStringLiteral("sync_metadata")));
        test::run(box->put(QStringLiteral("rx-9"), m));
        test::run(box->close());
    }
    auto box = test::run(engine.openBox<SyncMetadata>(QStringLiteral("sync_metadata")));
    auto back = box->get(QStringLiteral("rx-9"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->localId, m->localId);
    EXPECT_EQ(back->serverId, m->serverId);
    EXPECT_EQ(back->lastModified, m->lastModified);
    EXPECT_EQ(back->isSynced, true);
    EXPECT_EQ(back->isDeleted, true);
    EXPECT_EQ(back->entityType, m->entityType);
    EXPECT_EQ(back->lastSyncAttempt, m->lastSyncAttempt);
    EXPECT_EQ(back->syncError, m->syncError);
    EXPECT_EQ(back->syncRetryCount, 4);
    EXPECT_EQ(back->nextRetryAfter, m->nextRetryAfter);
}

TEST(SyncMetadataAdapter, RequiredAndOptionalIndices)
{
    auto m = test::decode(registry(), metadataBytes(true, false).bytes()).as<SyncMetadata>();
    EXPECT_EQ(m->syncRetryCount, 2);
    EXPECT_FALSE(m->nextRetryAfter);
    EXPECT_THROW(test::decode(registry(), metadataBytes(false, true).bytes()), hoardex::HoardexTypeError);
}

// The numbered-field layout itself, shown on the smallest record that uses it.
TEST(RecordFieldLayout, ReaderRules)
{
    // Count 3 but only two pairs.
    Bytes shortPayload;
    shortPayload.u8(52).u8(3).field(0).text("a").field(5).text("b");
    try {
        test::decode(registry(), shortPayload.bytes());
        FAIL() << "expected a range error";
    } catch (const hoardex::HoardexRangeError &e) {
        EXPECT_EQ(e.text(), QStringLiteral("Not enough bytes available."));
    }

    // A later pair replaces an earlier one; an unknown index is decoded and dropped.
    QByteArray full = metadataBytes(true, true).bytes();
    Bytes extra;
    extra.field(0).text("b").field(200).text("ignored");
    full[1] = char(12);
    full.append(extra.bytes());
    auto m = test::decode(registry(), full).as<SyncMetadata>();
    EXPECT_EQ(m->localId, QStringLiteral("b"));

    // A mistyped required field fails: index 3 (bool) holding a text.
    Bytes wrongKind;
    wrongKind.u8(52).u8(6).field(0).text("x").field(2).dateTime(kT0).field(3).text("yes");
    wrongKind.field(4).boolean(false).field(5).text("prescription").field(8).integer(0);
    EXPECT_THROW(test::decode(registry(), wrongKind.bytes()), hoardex::HoardexTypeError);
}

TEST(RecordFieldLayout, GuardedRegistrationAndAdapterIdentity)
{
    hoardex::HoardexImpl engine;
    EXPECT_TRUE(registerAdapterOnce<SyncMetadataAdapter>(engine));
    EXPECT_NO_THROW(EXPECT_FALSE(registerAdapterOnce<SyncMetadataAdapter>(engine)));
    EXPECT_TRUE(engine.isAdapterRegistered(20));

    SyncMetadataAdapter a, b;
    EXPECT_TRUE(a.equals(b));
    EXPECT_EQ(a.hashCode(), qHash(20));
}

TEST(SyncMetadata, BackOffAndRetryPolicy)
{
    SyncMetadata m(QStringLiteral("rx"), kT0, QStringLiteral("prescription"));
    EXPECT_TRUE(m.needsSync());
    EXPECT_TRUE(m.shouldRetryAt(kT0));

    m.markSyncFailed(QStringLiteral("offline"), kT0);
    EXPECT_EQ(m.syncRetryCount, 1);
    EXPECT_EQ(m.nextRetryAfter, kT0.addSecs(120));
    EXPECT_FALSE(m.shouldRetryAt(kT0.addSecs(60)));
    EXPECT_TRUE(m.shouldRetryAt(kT0.addSecs(180)));

    m.markSyncFailed(QStringLiteral("offline"), kT0);
    EXPECT_EQ(m.nextRetryAfter, kT0.addSecs(240));
    m.markSyncFailed(QStringLiteral("offline"), kT0);
    EXPECT_FALSE(m.shouldRetryAt(kT0.addSecs(3600)));  // given up after three failures

    m.markSynced(QStringLiteral("srv"));
    EXPECT_EQ(m.syncRetryCount, 0);
    EXPECT_FALSE(m.syncError);
    EXPECT_FALSE(m.nextRetryAfter);
    EXPECT_TRUE(m.shouldRetry());
    EXPECT_FALSE(m.needsSync());
    m.isDeleted = true;
    EXPECT_TRUE(m.needsSync());

    const int expected[][2] = {{1, 2}, {2, 4}, {3, 8}, {4, 16}, {5, 32}, {6, 60}, {70, 60}};
    for (const auto &[n, minutes] : expected)
        EXPECT_EQ(SyncMetadata::retryDelayMinutes(n), minutes) << n;
}

// A record that failed three times must not stay stuck: editing it starts afresh, and a
// restored connection lets it through, so the longer back-off steps are actually used.
TEST(SyncMetadata, GivenUpRecordIsRetriedAfterEditOrReconnect)
{
    SyncMetadata m(QStringLiteral("rx"), kT0, QStringLiteral("prescription"));
    m.isSynced = true;
    for (int i = 0; i < 3; ++i)
        m.markSyncFailed(QStringLiteral("500"), kT0);

    SyncMetadata edited = m;
    edited.markLocallyChanged(kT0.addSecs(10));
    EXPECT_EQ(edited.syncRetryCount, 0);
    EXPECT_FALSE(edited.isSynced);
    EXPECT_EQ(edited.lastModified, kT0.addSecs(10));
    EXPECT_TRUE(edited.needsSync());
    EXPECT_TRUE(edited.shouldRetryAt(kT0.addSecs(10)));

    const QDateTime later = kT0.addSecs(9 * 60);
    EXPECT_FALSE(m.shouldRetryAt(later));
    EXPECT_FALSE(m.shouldRetryAt(kT0.addSecs(60), true));  // the waiting time still holds
    ASSERT_TRUE(m.shouldRetryAt(later, true));
    m.markSyncFailed(QStringLiteral("500"), later);
    EXPECT_EQ(m.nextRetryAfter, later.addSecs(16 * 60));
}
