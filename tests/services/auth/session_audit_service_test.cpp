// The local trail of "logout_all" events.
#include "hoardex/binary/binary_reader.h"
#include "hoardex/binary/binary_writer.h"
#include "hoardex/hoardex.h"
#include "services/auth/session_audit_service.h"
#include "services/config/app_folders.h"
#include "services/config/encryption_key_manager.h"
#include "services/config/secure_key_store.h"
#include "services/database/safe_hoardex.h"
#include "support/store_engine.h"
#include "support/test_support.h"

#include <QDateTime>

#include <gtest/gtest.h>

using namespace orvanta;
using orvanta::test::run;

namespace {

class SessionAuditServiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        store = std::make_unique<test::StoreEngine>(dir.path());
        restart();
    }
    void TearDown() override
    {
        _audit.reset();
        store.reset();
    }
    // A new trail service over the same store, as in a new run.
    void restart()
    {
        _audit = std::make_unique<SessionAuditService>(SessionAuditService::Deps{store->opener, store->keys});
    }
    SessionAuditService &audit() { return *_audit; }
    // Fills the box directly with `n` entries whose ids are their positions.
    void fill(int n)
    {
        auto box = audit().box();
        std::vector<std::pair<hoardex::HoardexKey, std::shared_ptr<SessionAuditEntry>>> entries;
        for (int i = 0; i < n; ++i)
            entries.emplace_back(i, std::make_shared<SessionAuditEntry>(QString::number(i), "logout_all", 1000 + i));
        run(box->putAll(entries));
    }
    test::TempDir dir;
    std::unique_ptr<test::StoreEngine> store;

private:
    std::unique_ptr<SessionAuditService> _audit;
};

TEST_F(SessionAuditServiceTest, LogBeforeInitDoesNothing)
{
    run(audit()._log());
    EXPECT_FALSE(audit().isOpen());
}

TEST_F(SessionAuditServiceTest, LogsOneEncryptedEntryPerEvent)
{
    SessionAuditService &trail = audit();
    run(trail.init());
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    run(trail._log());
    auto values = trail.box()->values();
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0]->event, QStringLiteral("logout_all"));
    EXPECT_EQ(values[0]->id.size(), 36);
    EXPECT_GE(values[0]->timestamp, before);
    EXPECT_FALSE(values[0]->extraText1.has_value());

    // Registering again at a second init is harmless; the entry survives a reopen.
    run(trail.box()->close());
    restart();
    run(audit().init());
    EXPECT_EQ(audit().box()->length(), 1);
}

TEST_F(SessionAuditServiceTest, TrimsToTheNewest500)
{
    struct Case
    {
        int stored;
        int firstKept;
    };
    for (const Case c : {Case{500, 1}, Case{600, 101}}) {
        SCOPED_TRACE(c.stored);
        restart();
        SessionAuditService &trail = audit();
        run(trail.init());
        run(trail.box()->clear());
        fill(c.stored);
        run(trail._log());
        auto values = trail.box()->values();
        ASSERT_EQ(values.size(), 500u);
        EXPECT_EQ(values.front()->id, QString::number(c.firstKept));
        EXPECT_EQ(values.back()->event, QStringLiteral("logout_all"));
        EXPECT_EQ(values.back()->id.size(), 36);
    }
}

TEST_F(SessionAuditServiceTest, CutFrameFailsToRead)
{
    hoardex::HoardexImpl &engine = *store->engine;
    engine.registerAdapter(std::make_shared<SessionAuditEntryAdapter>());
    hoardex::BinaryWriterImpl w(engine);
    w.writeByte(5);
    w.writeByte(0);
    w.write(hoardex::HoardexValue(QStringLiteral("id-1")));
    w.writeByte(1);
    w.write(hoardex::HoardexValue(QStringLiteral("logout_all")));
    w.writeByte(2);
    w.write(hoardex::HoardexValue(qint64(1700000000)));
    const QByteArray bytes = w.toBytes().toByteArray();
    hoardex::BinaryReaderImpl r(bytes, engine);
    try {
        SessionAuditEntryAdapter().read(r);
        FAIL() << "three pairs of five must not read";
    } catch (const hoardex::HoardexException &e) {
        EXPECT_EQ(e.text(), QStringLiteral("Not enough bytes available."));
    }
}

} // namespace
