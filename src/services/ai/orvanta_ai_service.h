#pragma once
// The managed AI client, as far as the prescription workspace uses it: the doctor's remaining
// AI credits. Requests, routing and the rest of the client live behind this interface.

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace orvanta {

struct AiCreditsResponse
{
    bool success = false;
    // Set on success.
    std::optional<int> totalAvailable;
    QString error;
    std::optional<int> balance;
};

class OrvantaAiService
{
public:
    virtual ~OrvantaAiService() = default;
    // With the signed-in doctor's token; no token, a refused token, another status or a
    // network error give an unsuccessful response. Never throws.
    virtual QCoro::Task<AiCreditsResponse> getCredits() = 0;
};

} // namespace orvanta
