// The workspace's AI credit balance: asked at start, on each tick only in the foreground, at
// once on returning to the foreground; a failed answer changes nothing.
#include "services/ai/orvanta_ai_service.h"
#include "services/prescription/workspace_ai_credits.h"

#include "support/test_support.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace orvanta;

namespace {

struct FakeAi : OrvantaAiService
{
    QList<AiCreditsResponse> answers;
    int asked = 0;
    QCoro::Task<AiCreditsResponse> getCredits() override
    {
        ++asked;
        co_return answers.isEmpty() ? AiCreditsResponse{.success = false, .totalAvailable = {}, .error = "offline"}
                                    : answers.takeFirst();
    }
};

AiCreditsResponse ok(int total) { return {.success = true, .totalAvailable = total, .error = {}}; }

TEST(WorkspaceAiCredits, ANewBalanceReachesTheToolbarAndAFailureChangesNothing)
{
    FakeAi ai;
    QList<std::optional<int>> toolbar;
    // An hour between ticks: only start() and the returns to the foreground ask here.
    WorkspaceAiCredits credits({.ai = &ai,
                                .updateCredits = [&](std::optional<int> c) { toolbar.append(c); },
                                .interval = std::chrono::hours(1)});
    QSignalSpy changed(&credits, &WorkspaceAiCredits::creditsChanged);

    ai.answers = {ok(120)};
    credits.start();
    orvanta::test::processEvents();
    EXPECT_EQ(credits.credits(), 120);
    EXPECT_EQ(changed.count(), 1);

    // Failed: balance and toolbar stay.
    credits.setForeground(false);
    credits.setForeground(true);
    orvanta::test::processEvents();
    EXPECT_EQ(ai.asked, 2);
    EXPECT_EQ(credits.credits(), 120);
    EXPECT_EQ(toolbar, (QList<std::optional<int>>{120}));

    // The same balance: the toolbar hears it again, nothing else changes.
    ai.answers = {ok(120), ok(95)};
    credits.setForeground(false);
    credits.setForeground(true);
    credits.setForeground(true); // already in the foreground: no extra ask
    credits.setForeground(false);
    credits.setForeground(true);
    orvanta::test::processEvents();
    EXPECT_EQ(ai.asked, 4);
    EXPECT_EQ(credits.credits(), 95);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(toolbar, (QList<std::optional<int>>{120, 120, 95}));
}

TEST(WorkspaceAiCredits, TicksAskOnlyInTheForeground)
{
    FakeAi ai;
    // At 0 ms each turn of the event loop is a tick.
    WorkspaceAiCredits credits({.ai = &ai, .updateCredits = {}, .interval = std::chrono::milliseconds(0)});
    credits.start();
    ASSERT_TRUE(orvanta::test::waitUntil([&] { return ai.asked >= 3; }));
    const int foreground = ai.asked;

    credits.setForeground(false);
    orvanta::test::processEvents();
    orvanta::test::processEvents();
    EXPECT_EQ(ai.asked, foreground);
}

} // namespace
