// The advice memory over the doctor's encrypted boxes: usage per medicine, groups, the
// server import, and the one-time move of boxes written in the clear.

#include "services/medicine/medicine_advice_service.h"
#include "services/medicine/plain_box_encryption.h"

#include "services/database/database_links.h"
#include "services/medicine/medicine_store_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace orvanta::test {
namespace {

class MedicineAdviceTest : public MedicineStoreFixture
{
protected:
    void SetUp() override
    {
        MedicineStoreFixture::SetUp();
        auto &links = DatabaseLinks::instance();
        links = DatabaseLinks{};
        links.currentDoctor = [this] { return DoctorIdentity{doctor, {}, {}}; };
        links.masterKey = []() -> QCoro::Task<QByteArray> { co_return QByteArray(32, '\x5a'); };
        links.clock = [this] { return now; };
    }
    void TearDown() override
    {
        DatabaseLinks::instance() = DatabaseLinks{};
        MedicineStoreFixture::TearDown();
    }

    static qint64 count(const QString &medicine, const QString &advice)
    {
        return qint64(MedicineAdviceService::getMedicineMapping(medicine)
                          .value("advice_usage")
                          .toObject()
                          .value(advice)
                          .toDouble());
    }
};

TEST_F(MedicineAdviceTest, UsageIsCountedPerMedicineAndOrdersItsAdvice)
{
    run(MedicineAdviceService::init());
    run(MedicineAdviceService::recordAdviceUsage("Napa", "খাবার পরে", "Paracetamol"));
    run(MedicineAdviceService::recordAdviceUsage(" NAPA  ", "রাতে", ""));
    run(MedicineAdviceService::recordAdviceUsage("napa", "রাতে", ""));
    const QJsonObject m = MedicineAdviceService::getMedicineMapping("Napa");
    EXPECT_EQ(m.value("medicine_name").toString(), QStringLiteral("Napa"));
    EXPECT_EQ(m.value("medicine_generic").toString(), QStringLiteral("Paracetamol"));
    EXPECT_EQ(MedicineAdviceService::getMedicineAdvice("napa"), QStringList({"রাতে", "খাবার পরে"}));

    run(MedicineAdviceService::removeAdviceFromMedicine("Napa", "রাতে"));
    EXPECT_EQ(MedicineAdviceService::getMedicineAdvice("Napa"), QStringList({"খাবার পরে"}));
    EXPECT_TRUE(MedicineAdviceService::getMedicineAdvice("Ace").isEmpty());
}

TEST_F(MedicineAdviceTest, GroupsKeepTheirTextsAndAnEmptiedGroupGoes)
{
    run(MedicineAdviceService::init());
    run(MedicineAdviceService::markAllSynced());
    run(MedicineAdviceService::addAdviceToGroup("diet", "diabetes", "চিনি খাবেন না"));
    run(MedicineAdviceService::addAdviceToGroup("diet", "diabetes", "চিনি খাবেন না"));
    run(MedicineAdviceService::addAdviceToGroup("diet", "diabetes", "হাঁটবেন"));
    EXPECT_TRUE(MedicineAdviceService::needsSync());
    EXPECT_EQ(MedicineAdviceService::getCustomGroups("diet").value("diabetes"),
              QStringList({"চিনি খাবেন না", "হাঁটবেন"}));
    run(MedicineAdviceService::removeAdviceFromGroup("diet", "diabetes", "চিনি খাবেন না"));
    run(MedicineAdviceService::removeAdviceFromGroup("diet", "diabetes", "হাঁটবেন"));
    EXPECT_TRUE(MedicineAdviceService::getCustomGroups("diet").isEmpty());
    EXPECT_EQ(MedicineAdviceService::getAllCustomGroups().keys(), QStringList({"diet"}));
}

TEST_F(MedicineAdviceTest, ImportingThePayloadTwiceLeavesTheCountsOfTheFirstImport)
{
    run(MedicineAdviceService::init());
    run(MedicineAdviceService::recordAdviceUsage("Napa 500", "খাবার পরে", ""));
    run(MedicineAdviceService::recordAdviceUsage("Napa 500", "খাবার পরে", ""));
    run(MedicineAdviceService::markAllSynced());
    const QJsonObject payload = QJsonDocument::fromJson(R"({
        "custom_advice": ["বিশ্রাম নিবেন"],
        "medicine_advice_mappings": {
            "napa_500": {"medicine_name": "Napa 500", "advice_usage": {"খাবার পরে": 3, "রাতে": 1}},
            "napa_665": {"medicine_name": "Napa 665", "medicine_generic": "Paracetamol", "advice_usage": {"খাবার পরে": 4}},
            "broken": {"medicine_name": "X", "advice_usage": {"a": "many"}}
        }})")
                                    .object();
    run(MedicineAdviceService::importFromServer(payload));
    run(MedicineAdviceService::importFromServer(payload));

    EXPECT_EQ(count("Napa 500", "খাবার পরে"), 3);
    EXPECT_EQ(count("Napa 500", "রাতে"), 1);
    EXPECT_EQ(count("Napa 665", "খাবার পরে"), 4);
    EXPECT_TRUE(MedicineAdviceService::getMedicineMapping("X").isEmpty());
    EXPECT_EQ(MedicineAdviceService::getCustomAdvice().count("বিশ্রাম নিবেন"), 1);
    EXPECT_FALSE(MedicineAdviceService::getMedicineMapping("Napa 500").value("needs_sync").toBool());
}

TEST_F(MedicineAdviceTest, AMalformedPayloadAppliesNothing)
{
    run(MedicineAdviceService::init());
    const QJsonObject payload = QJsonDocument::fromJson(R"({
        "custom_advice": ["বিশ্রাম নিবেন", 7],
        "medicine_advice_mappings": {"napa": {"medicine_name": "Napa", "advice_usage": {"a": 1}}}})")
                                    .object();
    EXPECT_ANY_THROW(run(MedicineAdviceService::importFromServer(payload)));
    EXPECT_FALSE(MedicineAdviceService::getCustomAdvice().contains("বিশ্রাম নিবেন"));
    EXPECT_TRUE(MedicineAdviceService::getMedicineMapping("Napa").isEmpty());
}

TEST_F(MedicineAdviceTest, BoxesWrittenInTheClearMoveIntoTheEncryptedBoxesOnce)
{
    // What an earlier version left: the doctor's advice in plain boxes.
    const QString custom = QStringLiteral("custom_medicine_advice_user_7");
    const QString mappings = QStringLiteral("medicine_advice_mapping_v2_user_7");
    {
        auto c = run(SafeHoardex::open<hoardex::HoardexValue>(custom));
        run(c->add(QStringLiteral("পুরনো উপদেশ")));
        auto m = run(SafeHoardex::open<hoardex::HoardexValue>(mappings));
        run(m->put(hoardex::HoardexKey(QStringLiteral("napa")),
                   QStringLiteral(R"({"medicine_name":"Napa","advice_usage":{"রাতে":2},"needs_sync":true})")));
        run(c->close());
        run(m->close());
    }
    ASSERT_TRUE(PlainBoxEncryption::isPlainOnDisk(custom));

    run(MedicineAdviceService::init());
    EXPECT_TRUE(MedicineAdviceService::getCustomAdvice().contains("পুরনো উপদেশ"));
    EXPECT_EQ(count("Napa", "রাতে"), 2);
    EXPECT_FALSE(PlainBoxEncryption::isPlainOnDisk(custom));
    EXPECT_FALSE(PlainBoxEncryption::isPlainOnDisk(mappings));
    EXPECT_FALSE(QFile::exists(dir.file(custom + "_plain_moving.hoardex")));
    EXPECT_EQ(MedicineAdviceService::getCustomAdvice().count("পুরনো উপদেশ"), 1);
}

} // namespace
} // namespace orvanta::test
