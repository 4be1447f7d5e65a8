// Amendment histories: numbering past ten entries, unreadable histories, the doctor's own
// encrypted box, and the prescription store's updates feeding it.
#include "prescription_records_fixture.h"

#include "services/prescription/prescription_version_service.h"
#include "support/log_capture.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace orvanta;
using namespace orvanta::test;

namespace {

class PrescriptionVersionsTest : public PrescriptionRecordsFixture
{
protected:
    PrescriptionVersionService versions{
        {.box = doctorBox<QString>(box_names::kPrescriptionVersions), .doctorId = signedInDoctor(), .clock = clock()}};

    static QJsonObject snapshot(const QString &diagnosis)
    {
        return QJsonObject{{"patientName", "Rahima Khatun"}, {"diagnosis", diagnosis}, {"medicineCount", 2}};
    }

    std::shared_ptr<hoardex::Box<QString>> box42()
    {
        return run(doctorBox<QString>(box_names::kPrescriptionVersions).open(QStringLiteral("42")));
    }

    QList<int> numbers(const QString &id)
    {
        QList<int> out;
        for (const auto &v : versions.history(id))
            out.append(v.version);
        return out;
    }
};

TEST_F(PrescriptionVersionsTest, NumbersNeverRepeatOnceOldEntriesAreDropped)
{
    QList<int> recorded;
    for (int i = 1; i <= 12; ++i) {
        now = now.addSecs(60);
        run(versions.recordVersion("rx-1", snapshot(QString::number(i)), "Updated"));
        recorded.append(versions.history("rx-1").last().version);
    }
    EXPECT_EQ(recorded, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(numbers("rx-1"), (QList<int>{3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));

    const auto kept = versions.history("rx-1");
    EXPECT_EQ(kept.last().snapshot, snapshot("12"));
    EXPECT_EQ(kept.last().summary, "Updated");
    EXPECT_EQ(kept.last().timestamp, now);
    EXPECT_TRUE(versions.history("rx-2").isEmpty()) << "histories are per prescription";
}

TEST_F(PrescriptionVersionsTest, TheStoredFormIsAJsonListOfAmendmentsOldestFirst)
{
    run(versions.recordVersion("rx-1", snapshot("Fever"), "Updated"));
    const auto stored = box42()->get(QStringLiteral("rx-1"));
    ASSERT_TRUE(stored);
    const QJsonArray list = QJsonDocument::fromJson(stored->toUtf8()).array();
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list.first().toObject().keys(), (QStringList{"snapshot", "summary", "timestamp", "version"}));
    EXPECT_EQ(list.first().toObject().value("version"), 1);
    EXPECT_EQ(list.first().toObject().value("summary"), "Updated");
}

TEST_F(PrescriptionVersionsTest, AnUnreadableHistoryIsReplacedByANewOneNumberedOne)
{
    const QString goodEntry = R"({"version":4,"timestamp":"2026-03-01T10:00:00","summary":"Updated","snapshot":{}})";
    const QStringList unreadable{
        "not json",
        R"({"version":1})",
        R"([{"version":1,"timestamp":"yesterday","summary":"Updated","snapshot":{}}])",
        "[" + goodEntry + R"(,{"version":"5","timestamp":"2026-03-01T10:00:00","summary":"Updated","snapshot":{}}])",
        "[" + goodEntry + ",7]",
    };
    for (const QString &text : unreadable) {
        run(box42()->put(QStringLiteral("rx-1"), text));
        EXPECT_TRUE(versions.history("rx-1").isEmpty()) << text.toStdString();
        run(versions.recordVersion("rx-1", snapshot("Fever"), "Updated"));
        EXPECT_EQ(numbers("rx-1"), QList<int>{1}) << text.toStdString();
    }
}

TEST_F(PrescriptionVersionsTest, ClearingRemovesTheHistoryAndAnIdWithoutOneIsNoError)
{
    run(versions.recordVersion("rx-1", snapshot("Fever"), "Updated"));
    run(versions.clearHistory("rx-1"));
    run(versions.clearHistory("never-stored"));
    EXPECT_FALSE(box42()->containsKey(QStringLiteral("rx-1")));
    EXPECT_TRUE(versions.history("rx-1").isEmpty());
}

TEST_F(PrescriptionVersionsTest, HistoriesAreTheDoctorsOwnAndEncrypted)
{
    run(versions.recordVersion("rx-1", snapshot("Fever"), "Updated"));
    EXPECT_FALSE(filesBeginningWith("prescription_versions_user_42.").isEmpty());
    EXPECT_FALSE(filesBeginningWith("prescription_versions_user_42.").contains("Rahima Khatun"));

    doctor.begin(QStringLiteral("77"));
    EXPECT_TRUE(versions.history("rx-1").isEmpty()) << "another doctor's history";
    run(versions.recordVersion("rx-1", snapshot("Cough"), "Updated"));
    EXPECT_EQ(numbers("rx-1"), QList<int>{1});

    doctor.begin(QStringLiteral("42"));
    EXPECT_EQ(numbers("rx-1"), QList<int>{1});
    EXPECT_EQ(versions.history("rx-1").first().snapshot, snapshot("Fever"));
}

TEST_F(PrescriptionVersionsTest, WithoutASignedInDoctorNothingIsWrittenAndTheFailureIsLogged)
{
    LogCapture log;
    doctor.end();
    run(versions.recordVersion("rx-1", snapshot("Fever"), "Updated"));
    run(versions.clearHistory("rx-1"));
    EXPECT_TRUE(log.text().contains("⚠️ PrescriptionVersionService.recordVersion error: no signed-in doctor"));
    EXPECT_TRUE(log.text().contains("⚠️ PrescriptionVersionService.clearHistory error: no signed-in doctor"));
    EXPECT_TRUE(QDir(dir.path()).entryList({"prescription_versions*"}, QDir::Files).isEmpty());
}

// The store's writes reach the history through the link the program sets.
TEST_F(PrescriptionVersionsTest, EveryStoreWriteAddsAVersionAndADeleteDropsTheHistory)
{
    PrescriptionDatabaseService::Deps linked{storeDeps()};
    linked.recordVersion = [this](QString id, QJsonObject s, QString summary) {
        return versions.recordVersion(std::move(id), std::move(s), std::move(summary));
    };
    linked.clearVersionHistory = [this](QString id) { return versions.clearHistory(std::move(id)); };
    PrescriptionDatabaseService store(std::move(linked));
    auto rx = std::make_shared<SavedPrescription>();
    rx->id = QStringLiteral("rx-9");
    rx->patientName = QStringLiteral("Rahima Khatun");
    rx->patientId = QStringLiteral("P0012345");
    rx->createdAt = now;

    run(store.savePrescription(rx));
    for (int i = 0; i < 11; ++i) {
        rx->diagnosis = QStringLiteral("Visit %1").arg(i);
        run(store.updatePrescription(rx));
    }
    ASSERT_TRUE(waitUntil([this] { return numbers("rx-9").size() == 10 && numbers("rx-9").last() == 12; }));
    EXPECT_EQ(numbers("rx-9"), (QList<int>{3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(versions.history("rx-9").last().snapshot.value("diagnosis"), "Visit 10");

    run(store.deletePrescription("rx-9"));
    EXPECT_TRUE(versions.history("rx-9").isEmpty());
}

} // namespace
