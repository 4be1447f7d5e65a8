#include "widgets/dashboard/dashboard_content.h"

#include "models/prescription/saved_prescription.h"
#include "providers/store_dashboard_home_source.h"
#include "providers/sync_provider.h"
#include "services/clinical/follow_up_query_service.h"
#include "services/database/appointment_database_service.h"
#include "services/database/store_fixture.h"
#include "support/log_capture.h"
#include "theme/app_tokens.h"
#include "widgets/ai/vantrel_status_indicator.h"
#include "widgets/appointment/today_follow_up_screen.h"
#include "widgets/dashboard/dashboard_charts.h"
#include "widgets/dashboard/dashboard_overview.h"
#include "widgets/dashboard/dashboard_overview_panel.h"
#include "widgets/dashboard/dashboard_stats_widget.h"
#include "widgets/dashboard/sync_status_bar.h"
#include "widgets/dashboard/today_follow_up_widget.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace orvanta;
using orvanta::test::run;

namespace {

QString textOf(const QWidget *root, const char *name)
{
    const auto *label = root->findChild<QLabel *>(QString::fromLatin1(name));
    return label ? label->text() : QStringLiteral("<missing>");
}

SyncOperations pendingOps(int pending, bool online)
{
    SyncOperations ops = SyncOperations::unavailable();
    ops.getPendingSyncCount = [pending]() -> QCoro::Task<int> { co_return pending; };
    ops.hasInternetConnection = [online]() -> QCoro::Task<bool> { co_return online; };
    return ops;
}

class DashboardHomeTest : public orvanta::test::StoreFixture
{
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        now = QDateTime::currentDateTime();
        buildSource();
        run(patients().init());
        run(prescriptions().init());
        run(appointments().init());
    }

    // The home page's records over the stores as they are now (after buildStores, again).
    void buildSource()
    {
        followUps = std::make_unique<FollowUpQueryService>(
            FollowUpQueryService::Deps{prescriptions(), [this] { return now; }});
        sourcePtr = std::make_unique<StoreDashboardHomeSource>(StoreDashboardHomeSource::Deps{
            patients(), prescriptions(), appointments(), *followUps, [this] { return now; }});
    }

    void patient(const QString &id, const QString &name, const QString &gender, qint64 years)
    {
        auto p = std::make_shared<SavedPatient>(id, name, now.addDays(-40), true);
        p->patientId = id;
        p->gender = gender;
        p->ageYears = years;
        run(patients().box()->put(id, p));
    }

    std::shared_ptr<SavedPrescription> rx(const QString &id, const QString &patientId, const QString &name,
                                          const QDateTime &created)
    {
        auto p = std::make_shared<SavedPrescription>();
        p->id = id;
        p->patientId = patientId;
        p->patientName = name;
        p->createdAt = created;
        run(prescriptions().savePrescription(p));
        return p;
    }

    void followUp(const QString &id, const QString &name, int inDays, const QStringList &lines = {})
    {
        auto p = std::make_shared<SavedPrescription>();
        p->id = id;
        p->patientId = id + QStringLiteral("-p");
        p->patientName = name;
        p->createdAt = now.addDays(-20);
        p->followUpDate = QDateTime(now.date().addDays(inDays), QTime(10, 0));
        p->followUpItems = lines;
        run(prescriptions().savePrescription(p));
    }

    void appointment(qint64 id, const QString &name, qint64 serial, const QString &status)
    {
        Appointment a;
        a.id = id;
        a.serialNumber = serial;
        a.appointmentDate = now.date().toString(Qt::ISODate);
        a.appointmentTime = QStringLiteral("10:%1").arg(serial * 5, 2, 10, QLatin1Char('0'));
        a.patientName = name;
        a.patientType = QStringLiteral("new");
        a.status = status;
        a.createdAt = now.addDays(-1);
        a.updatedAt = a.createdAt;
        run(appointments().upsertAppointment(a));
    }

    std::unique_ptr<FollowUpQueryService> followUps;
    std::unique_ptr<StoreDashboardHomeSource> sourcePtr;

    // A moment of today that is already past, never before 00:00.
    QDateTime earlierToday(int minutes) const
    {
        const QDateTime t = now.addSecs(-60 * minutes);
        return t.date() == now.date() ? t : QDateTime(now.date(), QTime(0, 0, 1));
    }
};

} // namespace

TEST_F(DashboardHomeTest, FiguresAndPanelsComeFromTheStores)
{
    patient("p1", "Rahima Begum", "Female", 34);
    patient("p2", "Karim Uddin", "Male", 50);
    patient("p3", "Baby Nila", "Female", 1);
    rx("r1", "p1", "Rahima Begum", earlierToday(30));
    rx("r2", "p2", "Karim Uddin", earlierToday(20));
    rx("r3", "p2", "Karim Uddin", QDateTime(now.date().addDays(1 - now.date().dayOfWeek()), QTime(0, 0)).addSecs(-3600));  // last week
    followUp("f1", "Salma", 0, {QStringLiteral("• Bring the CBC report")});
    followUp("f2", "Jamal", 1);
    appointment(11, "Rahima Begum", 2, QStringLiteral("completed"));
    appointment(12, "Karim Uddin", 1, QStringLiteral("pending"));
    SyncProvider sync(pendingOps(3, false), nullptr);
    run(sync.checkPendingItems());

    DashboardContent page(&sync, sourcePtr.get());
    page.resize(1400, 1600);
    page.show();
    ASSERT_TRUE(page.statsWidget()->isLoaded());
    EXPECT_EQ(textOf(&page, "statPatients"), "3");
    EXPECT_EQ(textOf(&page, "statTodayRx"), "2");
    EXPECT_EQ(textOf(&page, "statFollowUpsToday"), "1");
    EXPECT_EQ(textOf(&page, "statPendingSync"), "3");
    // r1 and r2, plus the two follow-up prescriptions when 20 days ago fell in this week (never).
    EXPECT_EQ(textOf(&page, "statThisWeek"), "2");
    EXPECT_EQ(textOf(&page, "statDoctor"), QStringLiteral("—"));

    // Today's appointments, in queue order.
    const auto rows = page.findChildren<QWidget *>(QStringLiteral("dashboardTaskRow"));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(textOf(&page, "dashboardTaskFooter"), "2 of 2 appointments today");
    const DashboardOverview &o = page.overviewPanel()->overview();
    EXPECT_EQ(o.tasks.value(0).name, "Karim Uddin");
    EXPECT_EQ(o.tasks.value(1).status, "Completed");
    EXPECT_EQ(o.weekPatients[now.date().dayOfWeek() - 1], 2);
    EXPECT_EQ(o.gender.size(), 3);  // Male 1, Female 1, Baby 1
    // Karim came last week too: one new patient and one returning.
    ASSERT_EQ(o.patientType.size(), 2);
    EXPECT_EQ(o.patientType[0].label, "New");
    EXPECT_EQ(o.patientType[1].label, "Old");

    EXPECT_NE(page.findChild<QWidget *>("weeklyBarChart"), nullptr);
    EXPECT_EQ(page.findChildren<QWidget *>("donutChart").size(), 2);
    for (const char *empty : {"dashboardTaskTableEmptyMessage", "dashboardWeeklyChartEmptyMessage",
                              "dashboardGenderChartEmptyMessage", "dashboardTypeChartEmptyMessage"})
        EXPECT_EQ(page.findChild<QLabel *>(QString::fromLatin1(empty)), nullptr) << empty;
    // The old sample figures are gone and the weekly title is spelt right.
    QStringList texts;
    for (const QLabel *l : page.findChildren<QLabel *>())
        texts << l->text();
    EXPECT_TRUE(texts.contains("Total Patient Of This Week"));
    EXPECT_FALSE(texts.join('\n').contains("Patent"));
    EXPECT_FALSE(texts.join('\n').contains("1 in 100 entries"));

    QCoreApplication::processEvents();
    page.grab().save(QDir::current().filePath("dashboard_home_seeded.png"));
}

TEST_F(DashboardHomeTest, EmptyStoreSaysThereIsNoDataYet)
{
    DashboardContent page(nullptr, sourcePtr.get());
    page.resize(1400, 1400);
    page.show();
    ASSERT_TRUE(page.statsWidget()->isLoaded());
    for (const char *figure : {"statPatients", "statTodayRx", "statFollowUpsToday", "statPendingSync", "statThisWeek"})
        EXPECT_EQ(textOf(&page, figure), "0") << figure;
    EXPECT_EQ(textOf(&page, "dashboardTaskTableEmptyMessage"), DashboardOverviewPanel::kNoTasks);
    EXPECT_EQ(textOf(&page, "dashboardWeeklyChartEmptyMessage"), DashboardOverviewPanel::kNoWeek);
    EXPECT_EQ(textOf(&page, "dashboardGenderChartEmptyMessage"), DashboardOverviewPanel::kNoPatients);
    EXPECT_EQ(textOf(&page, "dashboardTypeChartEmptyMessage"), DashboardOverviewPanel::kNoWeek);
    EXPECT_EQ(page.findChild<QWidget *>("weeklyBarChart"), nullptr);
    EXPECT_EQ(page.findChild<QWidget *>("donutChart"), nullptr);
    EXPECT_FALSE(page.findChild<QLabel *>("followUpEmpty")->isHidden());
    QCoreApplication::processEvents();
    page.grab().save(QDir::current().filePath("dashboard_home_empty.png"));
}

TEST_F(DashboardHomeTest, ClosedPatientStoreLogsAndShowsZeros)
{
    buildStores();
    buildSource();
    orvanta::test::LogCapture log;
    log.clear();
    DashboardStatsWidget stats(nullptr, sourcePtr.get());
    ASSERT_TRUE(stats.isLoaded());
    EXPECT_EQ(textOf(&stats, "statPatients"), "0");
    EXPECT_EQ(textOf(&stats, "statDoctor"), QStringLiteral("—"));
    EXPECT_TRUE(log.text().contains("DashboardStatsWidget._load error: PatientDatabaseService not initialized"))
        << log.text().toStdString();
}

TEST_F(DashboardHomeTest, FollowUpCardListsTodayThenThisWeekUpToThree)
{
    for (int i = 0; i < 4; ++i)
        followUp(QStringLiteral("t%1").arg(i), QStringLiteral("Today %1").arg(i), 0);
    followUp("w1", "Later", 3);
    followUp("m1", "Next month", 20);
    TodayFollowUpWidget card(sourcePtr.get());
    ASSERT_TRUE(card.isLoaded());
    EXPECT_FALSE(card.findChild<QLabel *>("followUpBadge")->isHidden());
    EXPECT_EQ(textOf(&card, "followUpBadge"), "4");
    const auto entries = card.findChildren<QWidget *>("followUpEntry");
    ASSERT_EQ(entries.size(), 3);
    const auto *due = entries[0]->findChild<QLabel *>("followUpDue");
    EXPECT_EQ(due->text(), "Today");
    EXPECT_TRUE(due->styleSheet().contains(AppTokensX::tokens(&card).danger.name()));
}

TEST_F(DashboardHomeTest, FollowUpCardWithoutTodayHasNoBadge)
{
    followUp("w1", "Jamal", 1, {QStringLiteral("- Fasting sugar"), QStringLiteral("Repeat ECG")});
    followUp("w2", "Salma", 4);
    TodayFollowUpWidget card(sourcePtr.get());
    ASSERT_TRUE(card.isLoaded());
    EXPECT_TRUE(card.findChild<QLabel *>("followUpBadge")->isHidden());
    const auto entries = card.findChildren<QWidget *>("followUpEntry");
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0]->findChild<QLabel *>("followUpDue")->text(), "Tomorrow");
    EXPECT_EQ(entries[0]->findChild<QLabel *>("followUpInstruction")->text(), "Fasting sugar");
    EXPECT_EQ(entries[1]->findChild<QLabel *>("followUpDue")->text(), "In 4 days");
    EXPECT_EQ(entries[1]->findChild<QLabel *>("followUpInstruction"), nullptr);
}

TEST_F(DashboardHomeTest, ViewAllOpensTheFollowUpListAboveThePageAndBackCloses)
{
    followUp("w1", "Jamal", 2);
    QWidget window;
    window.resize(1200, 900);
    auto *page = new DashboardContent(nullptr, sourcePtr.get(), &window);
    page->resize(window.size());
    window.show();
    QTest::mouseClick(page->findChild<QPushButton *>("followUpViewAll"), Qt::LeftButton);
    auto *screen = window.findChild<TodayFollowUpScreen *>();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->isLoaded());
    EXPECT_EQ(screen->geometry(), window.rect());
    EXPECT_EQ(screen->findChildren<QLabel *>("followUpRow").size(), 1);
    QTest::mouseClick(screen->findChild<QPushButton *>("followUpScreenBack"), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window.findChild<TodayFollowUpScreen *>(), nullptr);
}

TEST(DashboardFollowUps, GroupsByWholeDaysAndDropsThePast)
{
    const QDate today(2026, 12, 17);
    auto at = [&](int days) {
        auto p = std::make_shared<SavedPrescription>();
        p->patientName = QString::number(days);
        p->followUpDate = QDateTime(today.addDays(days), QTime(23, 0));
        p->followUpItems = QStringList{QStringLiteral("  • Line one\n\n* Line two  ")};
        return p;
    };
    const auto grouped = FollowUpQueryService::group({at(8), at(-1), at(0), at(7), at(31), at(30), at(1)}, today);
    EXPECT_EQ(grouped.keys(), (QStringList{"this_month", "this_week", "today"}));
    auto names = [](const QList<FollowUpItem> &l) {
        QStringList out;
        for (const auto &i : l)
            out << i.patientName;
        return out;
    };
    EXPECT_EQ(names(grouped["today"]), QStringList{"0"});
    EXPECT_EQ(names(grouped["this_week"]), (QStringList{"1", "7"}));
    EXPECT_EQ(names(grouped["this_month"]), (QStringList{"8", "30"}));
    EXPECT_EQ(grouped["today"][0].instructions, (QStringList{"Line one", "Line two"}));
}

TEST(DashboardFollowUps, DueLabels)
{
    const QDate today(2026, 12, 31);
    EXPECT_EQ(TodayFollowUpWidget::dueLabel(today, today), "Today");
    EXPECT_EQ(TodayFollowUpWidget::dueLabel(today, QDate(2027, 1, 1)), "Tomorrow");
    EXPECT_EQ(TodayFollowUpWidget::dueLabel(today, QDate(2027, 1, 5)), "In 5 days");
}

TEST(DashboardOverviewBuild, WeekChartCountsPatientsPerDayAndDonutsSplitTheMix)
{
    const QDateTime now(QDate(2026, 12, 17), QTime(15, 0));  // a Thursday
    auto patient = [&](const QString &id, const QString &gender, qint64 years) {
        auto p = std::make_shared<SavedPatient>(id, id, now.addDays(-100), true);
        p->gender = gender;
        p->ageYears = years;
        return p;
    };
    auto rx = [](const QString &patientId, const QDateTime &created) {
        auto p = std::make_shared<SavedPrescription>();
        p->patientId = patientId;
        p->createdAt = created;
        return p;
    };
    const QList<std::shared_ptr<SavedPatient>> patients{patient("a", "male", 40), patient("b", "F", 30),
                                                        patient("c", "Female", 1), patient("d", "", 60)};
    const QList<std::shared_ptr<SavedPrescription>> rxs{
        rx("a", QDateTime(QDate(2026, 12, 14), QTime(9, 0))),   // Monday
        rx("a", QDateTime(QDate(2026, 12, 14), QTime(11, 0))),  // same patient, same day: once
        rx("b", QDateTime(QDate(2026, 12, 14), QTime(12, 0))),
        rx("b", QDateTime(QDate(2026, 11, 2), QTime(9, 0))),    // b came before this week
        rx("c", QDateTime(QDate(2026, 12, 17), QTime(10, 0))),  // Thursday, a baby
        rx("d", QDateTime(QDate(2026, 12, 17), QTime(16, 0))),  // after now: not yet
    };
    const DashboardOverview o = DashboardOverview::build(patients, rxs, {}, now);
    EXPECT_EQ(o.weekPatients, (std::array<int, 7>{2, 0, 0, 1, 0, 0, 0}));
    ASSERT_EQ(o.gender.size(), 3);  // "d" has no gender and is left out
    EXPECT_EQ(o.gender[0].percentage + o.gender[1].percentage + o.gender[2].percentage, 100);
    EXPECT_EQ(o.gender[2].label, "Baby");
    ASSERT_EQ(o.patientType.size(), 3);
    EXPECT_EQ(o.patientType[0].value, 1);  // a: new
    EXPECT_EQ(o.patientType[1].value, 1);  // b: old
    EXPECT_EQ(o.patientType[2].value, 1);  // c: baby
    EXPECT_TRUE(o.tasks.isEmpty());
    EXPECT_FALSE(DashboardOverview::build({}, {}, {}, now).hasWeekData());
}

TEST(DashboardOverviewBuild, SlicePercentagesAlwaysSumToAHundred)
{
    const QList<QColor> c{Qt::red, Qt::green, Qt::blue};
    struct Case { QList<int> counts; QList<int> expected; };
    for (const Case &k : {Case{{1, 1, 1}, {34, 33, 33}}, Case{{2, 1, 0}, {67, 33}}, Case{{54, 30, 16}, {54, 30, 16}},
                          Case{{0, 0, 0}, {}}}) {
        QList<int> got;
        for (const auto &s : DashboardOverview::slices({"a", "b", "c"}, k.counts, c))
            got << s.percentage;
        EXPECT_EQ(got, k.expected);
    }
    EXPECT_EQ(WeeklyBarChart::axisMax(450), 500);
    EXPECT_EQ(WeeklyBarChart::axisMax(3), 4);
    EXPECT_EQ(WeeklyBarChart::axisMax(40), 50);
}

TEST(SyncStatusBarTest, TimeIsOnATwelveHourClock)
{
    EXPECT_EQ(SyncStatusBar::formatTime(QTime(0, 5)), "12:05 AM");
    EXPECT_EQ(SyncStatusBar::formatTime(QTime(12, 30)), "12:30 PM");
    EXPECT_EQ(SyncStatusBar::formatTime(QTime(15, 7)), "3:07 PM");
    EXPECT_EQ(SyncStatusBar::formatTime(QTime(9, 0)), "9:00 AM");
}

TEST(SyncStatusBarTest, FollowsTheSyncHolder)
{
    SyncProvider sync(pendingOps(0, false), nullptr);
    SyncStatusBar bar(&sync);
    EXPECT_EQ(textOf(&bar, "syncStatusText"), QStringLiteral("সিঙ্ক সম্পন্ন"));
    EXPECT_TRUE(bar.findChild<QLabel *>("syncStatusLast")->isHidden());
    EXPECT_TRUE(bar.findChild<QLabel *>("syncStatusPending")->isHidden());

    SyncProvider pending(pendingOps(3, false), nullptr);
    SyncStatusBar withPending(&pending);
    run(pending.initialize());  // no connection: offline
    EXPECT_EQ(textOf(&withPending, "syncStatusText"), QStringLiteral("অফলাইন"));
    EXPECT_EQ(textOf(&withPending, "syncStatusPending"), QStringLiteral("· 3 বাকি"));

    SyncProvider online(pendingOps(0, true), nullptr);
    SyncStatusBar afterSync(&online);
    run(online.initialize());
    EXPECT_EQ(textOf(&afterSync, "syncStatusText"), QStringLiteral("সিঙ্ক সম্পন্ন"));
    EXPECT_FALSE(afterSync.findChild<QLabel *>("syncStatusLast")->isHidden());
    EXPECT_TRUE(textOf(&afterSync, "syncStatusLast").startsWith(QStringLiteral("শেষ: ")));
}

TEST(VantrelStatusIndicatorTest, TextByStatusAndLookAhead)
{
    // No appointment store open: nobody booked.
    orvanta::test::TempDir dir;
    hoardex::HoardexImpl engine;
    engine.init(dir.path());
    SafeHoardex opener({engine, std::nullopt});
    DoctorSessionHolder doctor;
    const StoreDeps store{opener, doctor, {}};
    PrescriptionDatabaseService prescriptions({store});
    PatientDatabaseService patients({store, prescriptions});
    AppointmentDatabaseService appointments(store);
    FollowUpQueryService followUps({prescriptions});
    StoreDashboardHomeSource records({patients, prescriptions, appointments, followUps, &QDateTime::currentDateTime});
    VantrelStatusIndicator line(records);
    EXPECT_EQ(line.text(), QStringLiteral("AI নিষ্ক্রিয়"));
    line.setLookAhead(0, 5);
    EXPECT_EQ(line.text(), QStringLiteral("AI 0/5 প্রস্তুত (৭ দিন)"));
    line.setStatus(QStringLiteral("computing"));
    EXPECT_EQ(line.text(), QStringLiteral("AI প্রস্তুতি নিচ্ছে"));
    EXPECT_FALSE(line.findChild<QWidget *>("vantrelSpinner")->isHidden());
    line.setStatus(QStringLiteral("ready"));
    EXPECT_EQ(line.text(), QStringLiteral("AI প্রস্তুত"));
}
