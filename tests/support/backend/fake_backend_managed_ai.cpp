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
}

} // namespace orvanta::test
