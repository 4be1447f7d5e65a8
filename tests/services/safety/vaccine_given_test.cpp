// "Mark given" from the vaccine banner over the real, encrypted vaccine-history box: the dose
// is stored, found again after a restart, and confirmed only when the store took it.
#include "services/safety/safety_fakes.h"

#include "models/patient/saved_patient.h"
#include "services/medicine/medicine_store_fixture.h"
#include "services/safety/vaccine_history_service.h"

namespace orvanta::test {
namespace {

class VaccineGivenTest : public MedicineStoreFixture
{
protected:
    void SetUp() override
    {
        registerAdapterOnce<VaccineRecordAdapter>(*engine);
        openNames = {QStringLiteral("vaccine_history_user_7")};
    }

    std::unique_ptr<MedicineSafetyStrip> stripOver(VaccineHistoryService &history)
    {
        SafetyServices services;
        services.vaccineSchedule = &schedule;
        services.vaccineHistory = &history;
        auto strip = std::make_unique<MedicineSafetyStrip>(MedicineSafetyStrip::Deps{
            .services = services,
            .notify = [this](const QString &m) { messages.append(m); },
            .afterFrame = [](std::function<void()> f) { f(); },
            .microsNow = [] { return qint64(1700000000123456); }});
        auto p = std::make_shared<SavedPatient>("pt-1", "P", now, false);
        strip->start({.medicines = {}, .patient = p});
        return strip;
    }

    VaccineRule schedule;
    QStringList messages;
};

TEST_F(VaccineGivenTest, AGivenDoseIsStoredFoundAfterRestartAndRecomputed)
{
    schedule.a.answer = {.active = true, .findings = {{.vaccineName = "BCG"}}};
    auto history = std::make_unique<VaccineHistoryService>(deps());
    auto strip = stripOver(*history);
    ASSERT_EQ(schedule.lastHistory, 0);

    run(strip->markVaccineGiven({.vaccineName = "BCG"}, QDate(2026, 3, 1)));
    EXPECT_EQ(messages, QStringList{"Recorded: BCG"});
    EXPECT_EQ(schedule.lastHistory, 1) << "the schedule is recomputed with the new dose";

    strip.reset();
    history.reset();
    reopenEngine();
    registerAdapterOnce<VaccineRecordAdapter>(*engine);
    VaccineHistoryService reopened(deps());
    ASSERT_TRUE(run(reopened.open()));
    const auto records = reopened.getForPatient("pt-1");
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records.first()->id, "vx_1700000000123456");
    EXPECT_EQ(records.first()->vaccine, "BCG");
    EXPECT_EQ(records.first()->administeredOn.date(), QDate(2026, 3, 1));
    EXPECT_EQ(records.first()->note, QString("Marked via vaccine schedule banner"));
    EXPECT_EQ(records.first()->batchNumber, std::nullopt);
    EXPECT_TRUE(reopened.getForPatient("pt-2").isEmpty());
}

TEST_F(VaccineGivenTest, AFailedStoreIsNeverConfirmed)
{
    MedicineStoreDeps noKey = deps();
    noKey.masterKey = []() -> QCoro::Task<QByteArray> { co_return QByteArray(); };
    VaccineHistoryService history(noKey);
    auto strip = stripOver(history);
    const int computed = schedule.a.calls;

    run(strip->markVaccineGiven({.vaccineName = "BCG"}, QDate(2026, 3, 1)));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_FALSE(messages.first().startsWith("Recorded: "));
    EXPECT_TRUE(messages.first().contains("BCG"));
    EXPECT_EQ(schedule.a.calls, computed);
}

} // namespace
} // namespace orvanta::test
