#include "services/database/appointment_database_service.h"

#include "store_fixture.h"

#include <QDir>
#include <QFile>

using namespace orvanta;
using orvanta::test::run;

namespace {

class AppointmentCacheTest : public orvanta::test::StoreFixture
{
protected:
    static Appointment appointment(qint64 id, QString date, QString status = QStringLiteral("pending"))
    {
        Appointment a;
        a.id = id;
        a.appointmentDate = std::move(date);
        a.status = std::move(status);
        a.patientName = QStringLiteral("Patient %1").arg(id);
        a.createdAt = QDateTime(QDate(2026, 3, 1), QTime(8, 0));
        a.updatedAt = a.createdAt;
        return a;
    }

    static QList<qint64> idsOf(const QList<Appointment> &list)
    {
        QList<qint64> ids;
        for (const auto &a : list)
            ids.append(a.id);
        return ids;
    }
};

} // namespace

TEST_F(AppointmentCacheTest, ReadsInIdOrderAndWindowsByLocalCalendarDay)
{
    run(appointments().init());
    run(appointments().upsertAppointments({
        appointment(30, QStringLiteral("2026-03-14")),
        appointment(4, QStringLiteral("2026-03-13")),
        appointment(12, QStringLiteral("2026-03-14T23:59:00")),
        appointment(13, QStringLiteral("2026-03-14 08:15:00")),
        appointment(7, QStringLiteral("2026-03-15")),
        appointment(8, QString()),
        appointment(9, QStringLiteral("next tuesday")),
    }));

    EXPECT_EQ(idsOf(appointments().getAllAppointments()), (QList<qint64>{4, 7, 8, 9, 12, 13, 30}));

    // Same day, whatever the times: the whole day is in, the neighbours are out.
    const QDateTime lateStart(QDate(2026, 3, 14), QTime(22, 0));
    const QDateTime earlyEnd(QDate(2026, 3, 14), QTime(0, 1));
    EXPECT_EQ(idsOf(appointments().getAppointmentsBetween(lateStart, earlyEnd)), (QList<qint64>{12, 13, 30}));

    // Both ends inclusive; unparsable and empty dates never fall in a window.
    EXPECT_EQ(idsOf(appointments().getAppointmentsBetween(QDateTime(QDate(2026, 3, 13), QTime(12, 0)),
                                                          QDateTime(QDate(2026, 3, 15), QTime(1, 0)))),
              (QList<qint64>{4, 7, 12, 13, 30}));
    EXPECT_TRUE(
        appointments()
            .getAppointmentsBetween(QDateTime(QDate(2000, 1, 1), QTime()), QDateTime(QDate(2100, 1, 1), QTime()))
            .size()
        == 5);
}

TEST_F(AppointmentCacheTest, PendingLocalChangeIsNeverOverwrittenUntilMarkedSynced)
{
    run(appointments().init());
    run(appointments().upsertAppointment(appointment(5, QStringLiteral("2026-03-14"))));
    run(appointments().updateAppointmentStatus(5)); // completed locally, pending upload

    run(appointments().upsertAppointment(appointment(5, QStringLiteral("2026-03-20"), "cancelled")));
    auto box = appointments()._getAppointmentsBox();
    EXPECT_EQ(box->get(qint64(5))->status, QStringLiteral("completed"));
    EXPECT_EQ(box->get(qint64(5))->appointmentDate, QStringLiteral("2026-03-14"));

    const auto unsynced = appointments().getUnsyncedAppointments();
    ASSERT_EQ(unsynced.size(), 1);
    EXPECT_EQ(unsynced.first()->id, 5);

    run(appointments().markSynced(5));
    run(appointments().markSynced(99)); // unknown: nothing stored
    EXPECT_FALSE(box->containsKey(qint64(99)));
    EXPECT_TRUE(appointments().getUnsyncedAppointments().isEmpty());
    EXPECT_EQ(box->get(qint64(5))->status, QStringLiteral("completed")); // markSynced keeps the data

    run(appointments().upsertAppointment(appointment(5, QStringLiteral("2026-03-20"), "cancelled")));
    EXPECT_EQ(box->get(qint64(5))->status, QStringLiteral("cancelled"));
    EXPECT_FALSE(box->get(qint64(5))->pendingSync);
    EXPECT_EQ(box->get(qint64(5))->cachedAt, now);
}

TEST_F(AppointmentCacheTest, StatsAgeAndClearing)
{
    run(appointments().init());
    EXPECT_FALSE(appointments().getStats().has_value());
    EXPECT_FALSE(appointments().getCacheAgeMinutes().has_value());

    const AppointmentStats stats{12, 3, 8, 1};
    run(appointments().saveStats(stats));
    EXPECT_EQ(appointments().getStats(), stats);
    EXPECT_EQ(appointments().getCacheAgeMinutes(), 0);
    now = now.addSecs(90);
    EXPECT_EQ(appointments().getCacheAgeMinutes(), 1);
    now = now.addSecs(29);
    EXPECT_EQ(appointments().getCacheAgeMinutes(), 1);

    run(appointments().upsertAppointment(appointment(1, QStringLiteral("2026-03-14"))));
    run(appointments().clearCache());
    EXPECT_TRUE(appointments().getAllAppointments().isEmpty());
    EXPECT_FALSE(appointments().getStats().has_value());
    EXPECT_FALSE(appointments().getCacheAgeMinutes().has_value());

    // Emptied on disk too, not only in memory.
    for (const char *base : {"appointments_user_42", "appointment_stats_user_42"}) {
        QFile f(QDir(dir.path()).filePath(QString::fromLatin1(base) + QStringLiteral(".hoardex")));
        ASSERT_TRUE(f.exists()) << base;
        EXPECT_EQ(f.size(), 0) << base;
    }
}

TEST_F(AppointmentCacheTest, WritesOpenTheDoctorsBoxesAndNothingRunsWithoutADoctor)
{
    // A write that comes first after sign-in opens the doctor's own box.
    run(appointments().upsertAppointment(appointment(1, QStringLiteral("2026-03-14"))));
    EXPECT_EQ(appointments()._getAppointmentsBox()->name(), QStringLiteral("appointments_user_42"));

    doctor.end();
    EXPECT_THROW(run(appointments().init()), std::runtime_error);
    EXPECT_THROW(run(appointments().upsertAppointment(appointment(2, "2026-03-14"))), std::runtime_error);
    EXPECT_THROW(run(appointments().saveStats({})), std::runtime_error);
    EXPECT_THROW(run(appointments().clearCache()), std::runtime_error);
    EXPECT_THROW(appointments().getAllAppointments(), std::runtime_error);
    EXPECT_THROW(appointments().getStats(), std::runtime_error);
    // No shared box was created for nobody.
    EXPECT_FALSE(QFile::exists(QDir(dir.path()).filePath(QStringLiteral("appointments.hoardex"))));
    EXPECT_FALSE(QFile::exists(QDir(dir.path()).filePath(QStringLiteral("appointment_stats.hoardex"))));

    // Another doctor does not see the first one's appointments through a still-open box.
    doctor.begin(QStringLiteral("77"));
    EXPECT_THROW(appointments().getAllAppointments(), std::exception);
    run(appointments().init());
    EXPECT_TRUE(appointments().getAllAppointments().isEmpty());
}
