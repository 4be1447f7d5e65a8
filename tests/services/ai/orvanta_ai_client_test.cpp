// The doctor's credit balance from the managed AI backend on the local test backend: read on
// success; every failure (no token, a refused token, another status, no network, an answer of
// another shape, no answer in time) is an unsuccessful response without figures.
#include "services/ai/orvanta_ai_client.h"

#include "services/ai/managed_ai_fixture.h"

#include <gtest/gtest.h>

namespace orvanta::test {
namespace {

class OrvantaAiClientTest : public ManagedAiFixture
{
protected:
    FakeManagedAiState &ai() { return backend.state<FakeManagedAiState>(); }

    QList<std::function<void()>> limits;
    OrvantaAiClient client{
        {.api = api, .baseUrl = {}, .startTimeLimit = [this](std::function<void()> expire) { limits.append(expire); }}};
};

TEST_F(OrvantaAiClientTest, TheBalanceIsRead)
{
    ai().balance = 90;
    ai().bonus = 35;
    const AiCreditsResponse r = run(client.getCredits());
    ASSERT_TRUE(r.success) << r.error.toStdString();
    EXPECT_EQ(r.totalAvailable, 125);
    EXPECT_EQ(r.balance, 90);
    const auto sent = backend.requests().last();
    EXPECT_EQ(sent.path, "/api/v1/ai/credits");
}

TEST_F(OrvantaAiClientTest, EveryFailureIsAnAnswerWithoutFigures)
{
    const struct
    {
        const char *label;
        std::optional<FakeFailure> failure;
    } cases[] = {
        {"refused token", FakeFailure::withStatus(401)},
        {"server error", FakeFailure::withStatus(500)},
        {"no network", FakeFailure::dropped()},
        {"not JSON", FakeFailure::malformed()},
        {"not a success", FakeFailure::withStatus(200, R"({"success": false, "error": "No credits plan"})")},
        {"no total", FakeFailure::withStatus(200, R"({"success": true, "data": {"balance": 3}})")},
        {"a total of another type",
         FakeFailure::withStatus(200, R"({"success": true, "data": {"total_available": "9"}})")},
        {"a listed value of another type",
         FakeFailure::withStatus(200, R"({"success": true, "data": {"total_available": 9, "credit_info": []}})")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        backend.failNext("GET", "/api/v1/ai/credits", *c.failure, -1);
        const AiCreditsResponse r = run(client.getCredits());
        EXPECT_FALSE(r.success);
        EXPECT_FALSE(r.totalAvailable);
        EXPECT_FALSE(r.balance);
        backend.clearFailures();
    }

    run(api.clearToken());
    backend.clearRequests();
    EXPECT_FALSE(run(client.getCredits()).success);
    EXPECT_TRUE(backend.requests().isEmpty()) << "nothing is asked without a token";
}

TEST_F(OrvantaAiClientTest, NoAnswerInTimeIsAFailure)
{
    backend.failNext("GET", "/api/v1/ai/credits", FakeFailure::delayed(100));
    auto asking = client.getCredits();
    ASSERT_TRUE(waitUntil([&] { return !limits.isEmpty(); }));
    limits.first()();
    const AiCreditsResponse r = run(std::move(asking));
    EXPECT_FALSE(r.success);
    EXPECT_FALSE(r.totalAvailable);

    // The late answer is dropped; the next call reads its own.
    ASSERT_TRUE(waitUntil([&] { return ai().creditAnswers == 1; }));
    EXPECT_TRUE(run(client.getCredits()).success);
}

} // namespace
} // namespace orvanta::test
