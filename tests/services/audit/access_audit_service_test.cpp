#include "hoardex/binary/binary_reader.h"
#include "hoardex/binary/binary_writer.h"
#include "hoardex/crypto/hoardex_aes_cipher.h"
#include "hoardex/hoardex.h"
#include "services/audit/access_audit_service.h"
#include "services/config/app_folders.h"
#include "services/config/encryption_key_manager.h"
#include "services/config/key_derivation.h"
#include "services/config/secure_key_store.h"
#include "services/database/safe_hoardex.h"
#include "services/session/doctor_session_holder.h"
#include "support/store_engine.h"
#include "support/test_support.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>

#include <gtest/gtest.h>

using namespace orvanta;
using orvanta::test::run;

namespace {

class AccessAuditServiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        doctor.begin(QStringLiteral("7"));
        run(store.keys.getOrCreateKey());
    }
    test::TempDir dir;
    test::StoreEngine store{dir.path()};
    hoardex::HoardexImpl &engine = *store.engine;
    DoctorSessionHolder doctor;
    AccessAuditService audit{{doctor, store.opener, store.keys}};
};

TEST_F(AccessAuditServiceTest, RecordsViewsWithoutThePatientId)
{
    run(audit.log("P-1"));
    EXPECT_TRUE(audit.recent().isEmpty()) << "nothing before init";

    run(audit.init());
    run(audit.log("P-1"));
    run(audit.log("P-1"));
    const auto events = audit.recent();
    ASSERT_EQ(events.size(), 2);
    EXPECT_EQ(events[0]->patientHash, events[1]->patientHash);
    EXPECT_NE(events[0]->id, events[1]->id);
    EXPECT_EQ(events[0]->patientHash.size(), 16);
    EXPECT_FALSE(events[0]->patientHash.contains("P-1"));
    const QString plainDigest = QString::fromLatin1(QCryptographicHash::hash("P-1", QCryptographicHash::Sha256).toHex().left(16));
    EXPECT_NE(events[0]->patientHash, plainDigest) << "a guessable id must not be recoverable from a plain digest";
    EXPECT_EQ(events[0]->action, QString("view"));
    EXPECT_EQ(events[0]->resource, QString("PatientDetail"));
}

// The digests are keyed with the audit key, not with the key that encrypts values, and a trail
// written before the keys were derived (encrypted under the master key itself) still reads.
TEST_F(AccessAuditServiceTest, DigestsUseTheAuditKeyAndAnEarlierTrailStillReads)
{
    const QByteArray master = EncryptionKeyManager::keyBytes(*store.keys.cachedKey());
    registerAdapterOnce<AccessEventAdapter>(engine);
    {
        auto earlier = run(engine.openBox<AccessEvent>("access_audit_log_user_7",
                                                       std::make_shared<hoardex::HoardexAesCipher>(master)));
        run(earlier->add(std::make_shared<AccessEvent>(
            "e-1", "0123456789abcdef", "view", QDateTime::currentDateTime().addDays(-1), QString("PatientDetail"))));
        run(earlier->close());
    }
    run(audit.init());
    run(audit.log("P-1"));
    const auto events = audit.recent();
    ASSERT_EQ(events.size(), 2);
    EXPECT_EQ(events[1]->id, QString("e-1"));
    const auto hmac = [](const QByteArray &key) {
        return QString::fromLatin1(
            QMessageAuthenticationCode::hash("P-1", key, QCryptographicHash::Sha256).toHex().left(16));
    };
    EXPECT_EQ(events[0]->patientHash, hmac(auditHmacKey(master)));
    EXPECT_NE(events[0]->patientHash, hmac(master));
    EXPECT_NE(auditHmacKey(master), valueEncryptionKey(master));
}

TEST_F(AccessAuditServiceTest, KeepsTheNewestTenThousandAndListsTheNewestHundred)
{
    run(audit.init());
    auto box = engine.box<AccessEvent>(AccessAuditService::kBoxName + QStringLiteral("_user_7"));
    // All but one slot filled in batches: ten thousand single durable writes take seconds.
    const QDateTime past = QDateTime::currentDateTime().addDays(-1);
    std::vector<std::pair<hoardex::HoardexKey, std::shared_ptr<AccessEvent>>> batch;
    for (int i = 0; i < AccessAuditService::kMaxEvents - 1; ++i) {
        batch.emplace_back(i,
                           std::make_shared<AccessEvent>(QString::number(i), QStringLiteral("0123456789abcdef"),
                                                         QStringLiteral("view"), past.addSecs(i), std::nullopt));
        if (batch.size() == 1000 || i == AccessAuditService::kMaxEvents - 2) {
            run(box->putAll(batch));
            batch.clear();
        }
    }
    run(audit.log("P-full"));
    EXPECT_EQ(box->length(), AccessAuditService::kMaxEvents);
    EXPECT_EQ(box->keyAt(0).toInt(), 0);
    run(audit.log("P-over"));
    EXPECT_EQ(box->length(), AccessAuditService::kMaxEvents);
    EXPECT_EQ(box->keyAt(0).toInt(), 1) << "the oldest event went first";

    const auto recent = audit.recent();
    ASSERT_EQ(recent.size(), 100);
    EXPECT_EQ(recent[0]->patientHash, audit.patientHash("P-over"));
    for (int i = 1; i < recent.size(); ++i)
        EXPECT_GE(recent[i - 1]->timestamp, recent[i]->timestamp);
}

TEST_F(AccessAuditServiceTest, AdapterAllowsAMissingResourceOnly)
{
    registerAdapterOnce<AccessEventAdapter>(engine);
    auto write = [&](int count, bool withResource) {
        hoardex::BinaryWriterImpl w(engine);
        w.writeByte(32 + AccessEventAdapter::kTypeId);
        w.writeByte(count);
        const hoardex::HoardexValue values[] = {hoardex::HoardexValue(QString("id")), hoardex::HoardexValue(QString("h")),
                                                hoardex::HoardexValue(QString("view")),
                                                hoardex::HoardexValue(QDateTime::currentDateTime())};
        for (int i = 0; i < count - (withResource ? 1 : 0); ++i) {
            w.writeByte(i);
            w.write(values[i]);
        }
        if (withResource) {
            w.writeByte(4);
            w.write(hoardex::HoardexValue(QString("PatientDetail")));
        }
        return w.toBytes().toByteArray();
    };
    {
        hoardex::BinaryReaderImpl r(write(4, false), engine);
        const auto e = r.read().as<AccessEvent>();
        ASSERT_TRUE(e);
        EXPECT_EQ(e->resource, std::nullopt);
    }
    {
        hoardex::BinaryReaderImpl r(write(3, false), engine);
        EXPECT_ANY_THROW(r.read());
    }
}

} // namespace
