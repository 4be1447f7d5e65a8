#include "services/startup/boot_service.h"
#include "support/test_support.h"

#include <QCoro/QCoroTimer>

#include <gtest/gtest.h>

#include <chrono>

using namespace orvanta;
using orvanta::test::run;

namespace {

QStringList &captured()
{
    static QStringList lines;
    return lines;
}

void captureHandler(QtMsgType, const QMessageLogContext &, const QString &text) { captured().append(text); }

class BootServiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        captured().clear();
        previous = qInstallMessageHandler(&captureHandler);
    }
    void TearDown() override { qInstallMessageHandler(previous); }
    QtMessageHandler previous = nullptr;
};

QCoro::Task<void> sleepMs(int ms) { co_await QCoro::sleepFor(std::chrono::milliseconds(ms)); }

TEST_F(BootServiceTest, FailingStepIsLoggedAndTheRestStillRun)
{
    BootService boot;
    QStringList ran;
    QStringList statuses;
    QObject context;
    QObject::connect(&boot, &BootService::statusChanged, &context, [&](const QString &s) { statuses.append(s); });

    run(boot.start([&](BootService &b) -> QCoro::Task<void> {
        co_await b.step("First", [&]() -> QCoro::Task<void> { ran << "First"; co_return; });
        co_await b.step("Broken", [&]() -> QCoro::Task<void> {
            co_await sleepMs(1);
            throw std::runtime_error("disk on fire");
        });
        co_await b.step("Throws at once", []() -> QCoro::Task<void> { throw std::logic_error("sync throw"); });
        co_await b.step("Last", [&]() -> QCoro::Task<void> { ran << "Last"; co_return; });
    }));

    EXPECT_EQ(ran, (QStringList{"First", "Last"}));
    EXPECT_EQ(statuses, (QStringList{"First", "Broken", "Throws at once", "Last", ""}));
    EXPECT_TRUE(boot.isDone());
    EXPECT_EQ(boot.status(), QString());
    EXPECT_EQ(captured().filter("failed — continuing").size(), 2);
    EXPECT_TRUE(captured().contains("BootService: step \"Broken\" failed — continuing: disk on fire"));
}

TEST_F(BootServiceTest, DoneCompletesOnceEvenAfterAnUnexpectedFailure)
{
    BootService boot;
    int finished = 0;
    QObject context;
    QObject::connect(&boot, &BootService::finished, &context, [&]() { ++finished; });
    int runs = 0;
    auto sequence = [&](BootService &b) -> QCoro::Task<void> {
        ++runs;
        co_await b.step("Slow", []() { return sleepMs(20); });
        throw std::runtime_error("escaped");
    };
    auto first = boot.start(sequence);
    EXPECT_EQ(boot.status(), QString("Slow"));
    auto second = boot.start(sequence); // during the run: waits, runs nothing
    run(std::move(second));
    EXPECT_TRUE(boot.isDone());
    run(std::move(first));
    run(boot.start(sequence)); // after the run
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(boot.status(), QString());
    EXPECT_TRUE(captured().contains("BootService: unexpected boot failure: escaped"));
}

TEST_F(BootServiceTest, ParallelStepsOverlapAndFailIndependently)
{
    BootService boot;
    QStringList order;
    run(boot.parallel({
        {"A", [&]() -> QCoro::Task<void> { order << "A start"; co_await sleepMs(20); order << "A end"; }},
        {"B", [&]() -> QCoro::Task<void> { order << "B start"; co_await sleepMs(1); throw std::runtime_error("b broke"); }},
        {"C", [&]() -> QCoro::Task<void> { order << "C start"; co_return; }},
    }));
    EXPECT_EQ(order, (QStringList{"A start", "B start", "C start", "A end"}));
    EXPECT_TRUE(captured().contains("BootService: step \"B\" failed — continuing: b broke"));
    run(boot.parallel({})); // nothing to do
}

TEST_F(BootServiceTest, PrefetchKeepsItsFailureUntilSettled)
{
    BootService boot;
    BootPrefetch early = boot.prefetch([]() -> QCoro::Task<void> {
        co_await sleepMs(1);
        throw std::runtime_error("catalogue unreadable");
    });
    run(sleepMs(10));
    EXPECT_TRUE(early.isSettled());
    EXPECT_TRUE(captured().filter("catalogue unreadable").isEmpty()) << "not reported before settle";
    run(boot.step("Medicine database", [early]() { return early.settle(); }));
    EXPECT_TRUE(captured().contains("BootService: step \"Medicine database\" failed — continuing: catalogue unreadable"));
}

} // namespace
