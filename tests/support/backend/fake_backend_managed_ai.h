#pragma once
// The backend's managed AI proxy, as far as medicine suggestions and the credit balance use
// it. Not installed by default: backend.install(registerFakeBackendManagedAi).
//
//   POST /api/v1/ai/chat   {"task", "messages": [{role, content}], ...}
//                          -> {"success": true, "data": {"content": <answer text>}}
//   GET /api/v1/ai/credits -> {"success": true, "data": {"balance", "bonus", "total_available",
//                                                        "credit_info": {"tokens_per_credit"}}}
//
// Every request body is recorded; the answer text is the state's `answer`.

#include "support/backend/fake_backend.h"

#include <QJsonObject>
#include <QList>
#include <QString>

namespace orvanta::test {

struct FakeManagedAiState
{
    QString answer = QStringLiteral("[]");
    QList<QJsonObject> requests;
    // The doctor's credits: the balance plus a bonus make the total available.
    int balance = 100;
    int bonus = 20;
    int creditAnswers = 0;
};

void registerFakeBackendManagedAi(FakeBackend &backend);

} // namespace orvanta::test
