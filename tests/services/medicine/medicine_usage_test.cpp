// Medicine usage and pins in the doctor's encrypted box, merged with the backend's history.

#include "services/medicine/medicine_history_store.h"
#include "services/medicine/medicine_usage_service.h"

#include "services/medicine/medicine_store_fixture.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace orvanta::test {
namespace {

class MedicineUsageTest : public MedicineStoreFixture
{
protected:
    void SetUp() override
    {
        MedicineStoreFixture::SetUp();
        build();
        openNames = {QStringLiteral("medicine_usage_user_7")};
    }

    void build()
    {
        usage.reset();
        history
            = std::make_unique<MedicineHistoryStore>(MedicineHistoryStore::Deps{deps(), [this] { return catalogue; }});
        usage = std::make_unique<MedicineUsageService>(MedicineUsageService::Deps{deps(), history.get()});
    }

    static QJsonObject row(QString key, QString name, QString form, int uses, QString lastUsed)
    {
        return QJsonObject{{"medicine_key", key}, {"medicine_name", name}, {"dosage_form", form},
                           {"usage_count", uses}, {"last_used", lastUsed}, {"generic_name", "Paracetamol"}};
    }

    MedicineHistoryStore::Catalogue catalogue;
    std::unique_ptr<MedicineHistoryStore> history;
    std::unique_ptr<MedicineUsageService> usage;
};

TEST_F(MedicineUsageTest, UsesAreCountedPerMedicineAndPinsComeFirst)
{
    run(usage->trackMedicineUsage("Beximco", "Tablet", "Paracetamol", "Napa", "500 mg"));
    run(usage->trackMedicineUsage("Beximco", "Tablet", "Paracetamol", "NAPA", "500 mg"));
    for (int i = 0; i < 3; ++i)
        run(usage->trackMedicineUsage("Square", "Tablet", "Omeprazole", "Seclo", "20 mg"));
    run(usage->trackMedicineUsage("Acme", "Syrup", "Ambroxol", "Ambrox", ""));
    run(usage->togglePin("Ambrox", "", "Syrup"));
    run(usage->togglePin("Nothing", "", "Tablet"));

    const auto most = run(usage->getMostUsedMedicines());
    ASSERT_EQ(most.size(), 3);
    EXPECT_EQ(most.at(0)->medicineKey, QStringLiteral("ambrox__syrup"));
    EXPECT_EQ(most.at(1)->medicineName, QStringLiteral("Seclo"));
    EXPECT_EQ(most.at(2)->usageCount, 2);
    EXPECT_EQ(most.at(2)->usageHistory.size(), 2);
    EXPECT_EQ(run(usage->getPinnedMedicines()).size(), 1);
    run(usage->togglePin("Ambrox", "", "Syrup"));
    EXPECT_FALSE(run(usage->getPinnedMedicines()).size());
}

TEST_F(MedicineUsageTest, HistoryRowsExpandIntoTheBrandsCatalogueEntriesAndMergeWithLocalUse)
{
    for (int i = 1; i <= 8; ++i)
        catalogue.push_back(
            MedicineData("Tablet", "Napa", "Paracetamol", QStringLiteral("%1 mg").arg(i * 100), "Beximco", "Brand"));
    catalogue.push_back(MedicineData("Syrup", "Napa", "Paracetamol", "120 mg/5 ml", "Beximco", "Brand"));
    catalogue.push_back(MedicineData("Tablet", "Napa", "Paracetamol", "900 mg", "Beximco", "Generics A"));
    run(usage->trackMedicineUsage("Beximco", "Tablet", "Paracetamol", "Napa", "100 mg"));
    run(usage->togglePin("Napa", "100 mg", "Tablet"));

    run(history->merge({row("napa|tab", "Napa", "Tab.", 7, "2026-03-01T08:00:00"),
                        row("zzz|tab", "Zedex 5 mg", "Tab.", 2, "2026-03-10T08:00:00"),
                        QJsonObject{{"medicine_key", "x"}},
                        QJsonObject{{"medicine_key", "bad"}, {"medicine_name", "Bad"}, {"usage_count", "many"}}}));
    const auto expanded = run(history->asUsage());
    ASSERT_EQ(expanded.size(), 7) << "six tablet strengths and the unmatched row";
    EXPECT_EQ(expanded.at(5)->powerStrength, QStringLiteral("600 mg"));
    EXPECT_EQ(expanded.at(6)->medicineKey, QStringLiteral("zedex 5 mg__tab."));
    EXPECT_EQ(run(history->asUsage()).first(), expanded.first()) << "the expansion is cached";

    const auto all = run(usage->getMostUsedWithHistory(100));
    ASSERT_EQ(all.size(), 7);
    EXPECT_EQ(all.first()->medicineKey, QStringLiteral("napa_100 mg_tablet"));
    EXPECT_EQ(all.first()->usageCount, 7);
    EXPECT_TRUE(all.first()->isPinned);
    EXPECT_EQ(all.first()->lastUsed, now) << "the local use is the later one";

    now = QDateTime(QDate(2026, 4, 5), QTime(8, 0));
    const auto recent = run(usage->getRecentlyUsedWithHistory());
    ASSERT_EQ(recent.size(), 2);
    EXPECT_EQ(recent.at(1)->medicineKey, QStringLiteral("zedex 5 mg__tab."));
}

TEST_F(MedicineUsageTest, EachDoctorSeesHisOwnHistory)
{
    run(history->merge({row("napa|tab", "Napa", "Tab.", 7, "2026-03-01T08:00:00")}));
    EXPECT_EQ(run(history->asUsage()).size(), 1);
    doctor = QStringLiteral("8");
    EXPECT_TRUE(run(history->asUsage()).isEmpty());
    EXPECT_TRUE(run(usage->getMostUsedWithHistory(100)).isEmpty());
}

TEST_F(MedicineUsageTest, ADamagedBoxIsHealedFromACopyAndNothingIsDeleted)
{
    for (const char *brand : {"Napa", "Seclo", "Ace"})
        run(usage->trackMedicineUsage("", "Tablet", "", brand, "1 mg"));
    usage.reset();
    reopenEngine();
    QFile file(fileOf("medicine_usage_user_7"));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const qint64 size = file.size();
    file.seek(size - 3);
    file.write("\xff\xff\xff", 3);
    file.close();

    build();
    EXPECT_TRUE(run(usage->init()));
    EXPECT_EQ(run(usage->getMostUsedMedicines()).size(), 2) << "the records before the damage are kept";
    EXPECT_EQ(QDir(dir.path()).entryList({"medicine_usage_user_7.corrupt-*"}).size(), 1);
}

TEST_F(MedicineUsageTest, ABoxLockedByAnotherProcessIsLeftAloneAndOpensLater)
{
    run(usage->trackMedicineUsage("", "Tablet", "", "Napa", "1 mg"));
    usage.reset();
    reopenEngine();
    const QByteArray before = [&] {
        QFile f(fileOf("medicine_usage_user_7"));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    const int fd
        = ::open(QFile::encodeName(dir.file("medicine_usage_user_7.lock")).constData(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);

    build();
    EXPECT_FALSE(run(usage->init()));
    EXPECT_TRUE(run(usage->getMostUsedMedicines()).isEmpty());
    QFile after(fileOf("medicine_usage_user_7"));
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), before);

    ::flock(fd, LOCK_UN);
    ::close(fd);
    EXPECT_TRUE(run(usage->init()));
    EXPECT_EQ(run(usage->getMostUsedMedicines()).size(), 1);
}

} // namespace
} // namespace orvanta::test
