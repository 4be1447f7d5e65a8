#include "services/database/prescription_database_service.h"

#include "store_fixture.h"

using namespace orvanta;
using orvanta::test::run;

namespace {

class PrescriptionQueriesTest : public orvanta::test::StoreFixture
{
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        run(prescriptions().init());
    }

    std::shared_ptr<SavedPrescription> put(const QString &id, const QDateTime &created, const QString &patientId = "P1",
                                           const QString &diagnosis = QString(),
                                           QList<std::pair<QString, QString>> medicines = {})
    {
        auto p = std::make_shared<SavedPrescription>();
        p->id = id;
        p->patientId = patientId;
        p->createdAt = created;
        p->diagnosis = diagnosis;
        for (const auto &[type, name] : medicines) {
            auto m = std::make_shared<SavedMedicine>();
            m->id = id + name;
            m->type = type;
            m->name = name;
            m->dosage = id;  // tells which prescription a history entry came from
            p->medicines.append(m);
        }
        run(prescriptions().box()->put(p->id, p));
        return p;
    }

    static QStringList ids(const QList<PrescriptionDatabaseService::PrescriptionPtr> &list)
    {
        QStringList out;
        for (const auto &p : list)
            out.append(p->id);
        return out;
    }
};

TEST_F(PrescriptionQueriesTest, TodayExcludesMidnightAndTheWeekStartsOnMonday)
{
    const QDate saturday(2026, 3, 14);
    now = QDateTime(saturday, QTime(18, 0));
    put("midnight", QDateTime(saturday, QTime(0, 0)));
    put("just-after", QDateTime(saturday, QTime(0, 0, 0, 1)));
    put("last-ms", QDateTime(saturday, QTime(23, 59, 59, 999)));
    put("yesterday", QDateTime(saturday.addDays(-1), QTime(12, 0)));
    put("monday-midnight", QDateTime(QDate(2026, 3, 9), QTime(0, 0)));
    put("monday-morning", QDateTime(QDate(2026, 3, 9), QTime(8, 0)));
    put("last-sunday", QDateTime(QDate(2026, 3, 8), QTime(20, 0)));

    EXPECT_EQ(ids(prescriptions().getTodaysPrescriptions()), (QStringList{"last-ms", "just-after"}));
    // Up to now: the evening one of today is still ahead.
    EXPECT_EQ(ids(prescriptions().getWeeklyPrescriptions()),
              (QStringList{"just-after", "midnight", "yesterday", "monday-morning"}));

    // On a Sunday the week covers the six days before; on a Monday it starts that midnight.
    now = QDateTime(QDate(2026, 3, 15), QTime(9, 0));
    EXPECT_EQ(ids(prescriptions().getWeeklyPrescriptions()).size(), 5);
    now = QDateTime(QDate(2026, 3, 9), QTime(9, 0));
    EXPECT_EQ(ids(prescriptions().getWeeklyPrescriptions()), (QStringList{"monday-morning"}));

    // Both bounds excluded.
    EXPECT_EQ(ids(prescriptions().getPrescriptionsByDateRange(QDateTime(saturday, QTime(0, 0)),
                                                              QDateTime(saturday, QTime(23, 59, 59, 999)))),
              (QStringList{"just-after"}));
}

TEST_F(PrescriptionQueriesTest, MedicineHistoryKeepsOneLinePerFormAndNameFromTheNewest)
{
    put("old", QDateTime(QDate(2026, 1, 1), QTime(9, 0)), "P1", {}, {{"Tab.", "Napa"}, {"Cap.", "Omep"}});
    put("new", QDateTime(QDate(2026, 2, 1), QTime(9, 0)), "P1", {}, {{"Tab.", "Napa"}, {"Syr.", "Napa"}});
    put("other-patient", QDateTime(QDate(2026, 3, 1), QTime(9, 0)), "P2", {}, {{"Tab.", "Fexo"}});

    const QList<Medicine> history = prescriptions().getPatientMedicineHistory("P1");
    ASSERT_EQ(history.size(), 3);
    EXPECT_EQ(history[0].name, "Napa");
    EXPECT_EQ(history[0].dosage, "new");
    EXPECT_EQ(history[1].type, "Syr.");
    EXPECT_EQ(history[2].name, "Omep");
    EXPECT_TRUE(prescriptions().getPatientMedicineHistory("").isEmpty());
}

TEST_F(PrescriptionQueriesTest, DiagnosisLinesSplitIntoNameValueAndNote)
{
    put("old", QDateTime(QDate(2026, 1, 1), QTime(9, 0)), "P1", "• Diabetes - Type 2 (since 2019)\nAsthma");
    put("new", QDateTime(QDate(2026, 2, 1), QTime(9, 0)), "P1",
        "• Hypertension - Stage 1 (on treatment)\n-Fever\n(only a note)\n   • Indented\n\nDiabetes - Type 1\n  ");

    using Entry = QMap<QString, QString>;
    auto entry = [](const QString &n, const QString &v, const QString &note) {
        return Entry{{"name", n}, {"value", v}, {"note", note}};
    };
    const QList<Entry> expected{
        entry("Hypertension", "Stage 1", "on treatment"),
        entry("Fever", "", ""),
        entry("", "", "only a note"),
        entry("• Indented", "", ""),  // blanks before the bullet keep it
        entry("Diabetes", "Type 1", ""),  // the newer one; the older "Type 2" is ignored
        entry("Asthma", "", ""),
    };
    EXPECT_EQ(prescriptions().getPatientDiagnosisHistory("P1"), expected);
}

TEST_F(PrescriptionQueriesTest, ClosedBoxAnswersEmptyAndClearAllFails)
{
    put("a", now.addSecs(-60));
    run(prescriptions().clearAll());
    EXPECT_EQ(prescriptions().getPrescriptionCount(), 0);
    EXPECT_TRUE(prescriptions().box()->isOpen());

    run(prescriptions().box()->close());
    buildStores();
    EXPECT_EQ(prescriptions().box(), nullptr);
    EXPECT_TRUE(prescriptions().getTodaysPrescriptions().isEmpty());
    EXPECT_TRUE(prescriptions().getPatientDiagnosisHistory("P1").isEmpty());
    try {
        run(prescriptions().clearAll());
        FAIL() << "clearAll on a closed box must fail";
    } catch (const std::exception &e) {
        EXPECT_STREQ(e.what(), "PrescriptionDatabaseService not initialised. Call init() first.");
    }
}

} // namespace
