#pragma once
// The managed AI backend's client, as far as the program uses it yet: the doctor's credit
// balance, GET <versioned API base>/ai/credits with his bearer token through the REST client.
//
// Answers: success with the balance and the total available when the backend answers 200 with
// {"success": true, "data": {"balance", "bonus", "total_available", "credit_info":
// {"tokens_per_credit"}}}; an unsuccessful response, without figures, when there is no token,
// for any other status (401 included), a network error, an answer of another shape (a listed
// value of another type, or no total) or no answer within the time limit (10 s). Never throws.
// Event loop only; the REST client outlives this object and every call it starts.

#include "services/ai/orvanta_ai_service.h"

#include <QJsonValue>

#include <functional>

namespace orvanta {

class ApiService;

class OrvantaAiClient : public OrvantaAiService
{
public:
    struct Deps
    {
        ApiService &api;
        // The versioned API base; empty: EnvConfig::apiV1BaseUrl.
        std::function<QString()> baseUrl;
        // Starts the limit on a call's wait: `expire` ends it. Empty: 10 s.
        std::function<void(std::function<void()> expire)> startTimeLimit;
    };

    explicit OrvantaAiClient(Deps deps);

    QCoro::Task<AiCreditsResponse> getCredits() override;

    // The credits answer's body (already decoded JSON) read as above.
    static AiCreditsResponse creditsFromJson(const QJsonValue &body);

private:
    Deps _deps;
};

} // namespace orvanta
