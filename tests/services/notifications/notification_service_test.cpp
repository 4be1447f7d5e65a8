#include "services/notifications/notification_service.h"
#include "support/test_support.h"

#include <QEventLoop>
#include <QTimeZone>
#include <QTimer>

#include <gtest/gtest.h>

using namespace orvanta;
using orvanta::test::run;

namespace {

class RecordingPresenter final : public NotificationPresenter
{
public:
    bool show(const LocalNotification &n) override
    {
        shown.append(n);
        return true;
    }
    QList<LocalNotification> shown;
};

class NotificationServiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        presenter = std::make_shared<RecordingPresenter>();
        notifications.setPresenter(presenter);
    }
    std::shared_ptr<RecordingPresenter> presenter;
    // The wall clock unless a test sets one.
    std::function<QDateTime()> clock;
    NotificationService notifications{{[this] { return clock ? clock() : QDateTime::currentDateTime(); }}};
};

QDateTime localAt(QDate day, int hour, int minute = 0) { return QDateTime(day, QTime(hour, minute), QTimeZone::systemTimeZone()); }

TEST_F(NotificationServiceTest, ReminderIsAtEightTheDayBeforeAndPastOnesAreSkipped)
{
    const QDate today = QDate::currentDate();
    const QDateTime tomorrowNoon = localAt(today.addDays(1), 12);
    EXPECT_EQ(NotificationService::reminderTime(tomorrowNoon), localAt(today, 8));

    clock = [&] { return localAt(today, 7, 30); };
    run(notifications.scheduleFollowUpReminder(tomorrowNoon, "patient-1", "Karim"));
    EXPECT_EQ(notifications.scheduler().pendingTime(NotificationService::reminderId("patient-1")), localAt(today, 8));

    clock = [&] { return localAt(today, 8, 30); };
    run(notifications.scheduleFollowUpReminder(tomorrowNoon, "patient-2", "Rahim"));
    EXPECT_EQ(notifications.scheduler().pendingTime(NotificationService::reminderId("patient-2")), std::nullopt);
}

TEST_F(NotificationServiceTest, OnePendingReminderPerKeyAndItFires)
{
    const QDateTime far = QDateTime::currentDateTime().addDays(10);
    run(notifications.scheduleFollowUpReminder(far, "p", "First"));
    run(notifications.scheduleFollowUpReminder(far.addDays(5), "p", "Second"));
    EXPECT_EQ(notifications.scheduler().pendingIds().size(), 1);
    EXPECT_EQ(notifications.scheduler().pendingTime(NotificationService::reminderId("p")),
              NotificationService::reminderTime(far.addDays(5)));

    LocalNotificationScheduler &s = notifications.scheduler();
    s.schedule({7, "Soon", "body", "follow_up"}, QDateTime::currentDateTime().addMSecs(20));
    QEventLoop loop;
    QObject::connect(&s, &LocalNotificationScheduler::shown, &loop, &QEventLoop::quit);
    QTimer::singleShot(2000, &loop, &QEventLoop::quit);
    loop.exec();
    ASSERT_EQ(presenter->shown.size(), 1);
    EXPECT_EQ(presenter->shown.first().title, QString("Soon"));
    EXPECT_FALSE(s.pendingIds().contains(7));
}

TEST_F(NotificationServiceTest, TodaysSummaryWording)
{
    EXPECT_EQ(NotificationService::followUpSummary({"A"}), QString("1 patient due today: A"));
    EXPECT_EQ(NotificationService::followUpSummary({"A", "B"}), QString("2 patients due today: A, B"));
    EXPECT_EQ(NotificationService::followUpSummary({"A", "B", "C"}), QString("3 patients due today: A, B..."));
    run(notifications.showFollowUpNotification({}));
    EXPECT_TRUE(presenter->shown.isEmpty());
    run(notifications.showFollowUpNotification({"A", "B", "C"}));
    ASSERT_EQ(presenter->shown.size(), 1);
    EXPECT_EQ(presenter->shown.first().id, 1001);
}

TEST_F(NotificationServiceTest, AiJobNoticesNeedInitialisationAndRotateTheirIds)
{
    run(notifications.showAiJobReady("t", "b"));
    EXPECT_TRUE(presenter->shown.isEmpty()) << "dropped before initialise";
    run(notifications.initialize());
    for (int i = 0; i < 501; ++i)
        run(notifications.showAiJobReady("t", "b"));
    ASSERT_EQ(presenter->shown.size(), 501);
    EXPECT_EQ(presenter->shown.first().id, 2000);
    EXPECT_EQ(presenter->shown.at(499).id, 2499);
    EXPECT_EQ(presenter->shown.last().id, 2000);
}

} // namespace
