#pragma once
// The backend's managed AI proxy, as far as medicine suggestions use it. Not installed by
// default: backend.install(registerFakeBackendManagedAi).
//
//   POST /api/v1/ai/chat   {"task", "messages": [{role, content}], ...}
//                          -> {"success": true, "data": {"content": <answer text>}}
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
};

void registerFakeBackendManagedAi(FakeBackend &backend);

} // namespace orvanta::test
