#include "support/backend/fake_backend_managed_ai.h"

namespace orvanta::test {

void registerFakeBackendManagedAi(FakeBackend &backend)
{
    FakeBackend *b = &backend;
    backend.route("POST", QStringLiteral("/api/v1/ai/chat"), [b](const FakeRequest &r) {
        auto &s = b->state<FakeManagedAiState>();
        s.requests.append(r.json());
        return FakeReply::envelope(QJsonObject{{QStringLiteral("content"), s.answer}});
    });
    backend.route("GET", QStringLiteral("/api/v1/ai/credits"), [b](const FakeRequest &) {
        auto &s = b->state<FakeManagedAiState>();
        ++s.creditAnswers;
        return FakeReply::envelope(
            QJsonObject{{QStringLiteral("balance"), s.balance},
                        {QStringLiteral("bonus"), s.bonus},
                        {QStringLiteral("total_available"), s.balance + s.bonus},
                        {QStringLiteral("credit_info"), QJsonObject{{QStringLiteral("tokens_per_credit"), 1000}}}});
    });
}

} // namespace orvanta::test
