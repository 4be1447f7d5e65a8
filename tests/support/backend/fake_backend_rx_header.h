#pragma once
// The prescription header design of the fake backend: GET and PUT "/api/rx/settings/header".

#include "support/backend/fake_backend.h"

#include <QJsonObject>

#include <optional>

namespace orvanta::test {

struct FakeRxHeaderState
{
    // The stored design ("data" of the answers); none answers data null.
    std::optional<QJsonObject> header;
    // A PUT answers with this "data" instead of the design it stored, when set.
    std::optional<QJsonValue> putAnswerData;
};

void registerFakeBackendRxHeader(FakeBackend &backend);

} // namespace orvanta::test
