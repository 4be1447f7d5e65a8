// The advice memory over the doctor's encrypted boxes: usage per medicine, groups, the
// server import, and the one-time move of boxes written in the clear.

#include "services/medicine/medicine_advice_service.h"
#include "services/medicine/plain_box_encryption.h"

#include "services/database/store_deps.h"
#include "services/session/doctor_session_holder.h"
#include "services/medicine/medicine_store_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace orvanta::test {
namespace {

class MedicineAdviceTest : public MedicineStoreFixture
{
protected:
    MedicineAdviceTest() { session.begin(QStringLiteral("7")); }

    qint64 count(const QString &medicine, const QString &adviceText)
    {
        return qint64(
            advice.getMedicineMapping(medicine).value("advice_usage").toObject().value(adviceText).toDouble());
    }

    DoctorSessionHolder session;
    MedicineAdviceService advice{StoreDeps{*opener, session,
                                           []() -> QCoro::Task<QByteArray> { co_return QByteArray(32, '\x5a'); },
                                           [this] { return now; }}};
};

TEST_F(MedicineAdviceTest, UsageIsCountedPerMedicineAndOrdersItsAdvice)
{
    run(advice.init());
    run(advice.recordAdviceUsage("Napa", "খাবার পরে", "Paracetamol"));
    run(advice.recordAdviceUsage(" NAPA  ", "রাতে", ""));
    run(advice.recordAdviceUsage("napa", "রাতে", ""));
    const QJsonObject m = advice.getMedicineMapping("Napa");
    EXPECT_EQ(m.value("medicine_name").toString(), QStringLiteral("Napa"));
    EXPECT_EQ(m.value("medicine_generic").toString(), QStringLiteral("Paracetamol"));
    EXPECT_EQ(advice.getMedicineAdvice("napa"), QStringList({"রাতে", "খাবার পরে"}));

    run(advice.removeAdviceFromMedicine("Napa", "রাতে"));
    EXPECT_EQ(advice.getMedicineAdvice("Napa"), QStringList({"খাবার পরে"}));
    EXPECT_TRUE(advice.getMedicineAdvice("Ace").isEmpty());
}

TEST_F(MedicineAdviceTest, GroupsKeepTheirTextsAndAnEmptiedGroupGoes)
{
    run(advice.init());
    run(advice.markAllSynced());
    run(advice.addAdviceToGroup("diet", "diabetes", "চিনি খাবেন না"));
    run(advice.addAdviceToGroup("diet", "diabetes", "চিনি খাবেন না"));
    run(advice.addAdviceToGroup("diet", "diabetes", "হাঁটবেন"));
    EXPECT_TRUE(advice.needsSync());
    EXPECT_EQ(advice.getCustomGroups("diet").value("diabetes"), QStringList({"চিনি খাবেন না", "হাঁটবেন"}));
    run(advice.removeAdviceFromGroup("diet", "diabetes", "চিনি খাবেন না"));
    run(advice.removeAdviceFromGroup("diet", "diabetes", "হাঁটবেন"));
    EXPECT_TRUE(advice.getCustomGroups("diet").isEmpty());
    EXPECT_EQ(advice.getAllCustomGroups().keys(), QStringList({"diet"}));
}

TEST_F(MedicineAdviceTest, ImportingThePayloadTwiceLeavesTheCountsOfTheFirstImport)
{
    run(advice.init());
    run(advice.recordAdviceUsage("Napa 500", "খাবার পরে", ""));
    run(advice.recordAdviceUsage("Napa 500", "খাবার পরে", ""));
    run(advice.markAllSynced());
    const QJsonObject payload = QJsonDocument::fromJson(R"({
        "custom_advice": ["বিশ্রাম নিবেন"],
        "medicine_advice_mappings": {
            "napa_500": {"medicine_name": "Napa 500", "advice_usage": {"খাবার পরে": 3, "রাতে": 1}},
            "napa_665": {"medicine_name": "Napa 665", "medicine_generic": "Paracetamol", "advice_usage": {"খাবার পরে": 4}},
            "broken": {"medicine_name": "X", "advice_usage": {"a": "many"}}
        }})")
                                    .object();
    run(advice.importFromServer(payload));
    run(advice.importFromServer(payload));

    EXPECT_EQ(count("Napa 500", "খাবার পরে"), 3);
    EXPECT_EQ(count("Napa 500", "রাতে"), 1);
    EXPECT_EQ(count("Napa 665", "খাবার পরে"), 4);
    EXPECT_TRUE(advice.getMedicineMapping("X").isEmpty());
    EXPECT_EQ(advice.getCustomAdvice().count("বিশ্রাম নিবেন"), 1);
    EXPECT_FALSE(advice.getMedicineMapping("Napa 500").value("needs_sync").toBool());
}

TEST_F(MedicineAdviceTest, AMalformedPayloadAppliesNothing)
{
    run(advice.init());
    const QJsonObject payload = QJsonDocument::fromJson(R"({
        "custom_advice": ["বিশ্রাম নিবেন", 7],
        "medicine_advice_mappings": {"napa": {"medicine_name": "Napa", "advice_usage": {"a": 1}}}})")
                                    .object();
    EXPECT_ANY_THROW(run(advice.importFromServer(payload)));
    EXPECT_FALSE(advice.getCustomAdvice().contains("বিশ্রাম নিবেন"));
    EXPECT_TRUE(advice.getMedicineMapping("Napa").isEmpty());
}

TEST_F(MedicineAdviceTest, BoxesWrittenInTheClearMoveIntoTheEncryptedBoxesOnce)
{
    // What an earlier version left: the doctor's advice in plain boxes.
    const QString custom = QStringLiteral("custom_medicine_advice_user_7");
    const QString mappings = QStringLiteral("medicine_advice_mapping_v2_user_7");
    {
        auto c = run(opener->open<hoardex::HoardexValue>(custom));
        run(c->add(QStringLiteral("পুরনো উপদেশ")));
        auto m = run(opener->open<hoardex::HoardexValue>(mappings));
        run(m->put(hoardex::HoardexKey(QStringLiteral("napa")),
                   QStringLiteral(R"({"medicine_name":"Napa","advice_usage":{"রাতে":2},"needs_sync":true})")));
        run(c->close());
        run(m->close());
    }
    ASSERT_TRUE(PlainBoxEncryption::isPlainOnDisk(*opener, custom));

    run(advice.init());
    EXPECT_TRUE(advice.getCustomAdvice().contains("পুরনো উপদেশ"));
    EXPECT_EQ(count("Napa", "রাতে"), 2);
    EXPECT_FALSE(PlainBoxEncryption::isPlainOnDisk(*opener, custom));
    EXPECT_FALSE(PlainBoxEncryption::isPlainOnDisk(*opener, mappings));
    EXPECT_FALSE(QFile::exists(dir.file(custom + "_plain_moving.hoardex")));
    EXPECT_EQ(advice.getCustomAdvice().count("পুরনো উপদেশ"), 1);
}

} // namespace
} // namespace orvanta::test
