#include "services/ai/orvanta_ai_client.h"

#include "hoardex/util/completion.h"
#include "services/api/api_service.h"
#include "services/config/env_config.h"
#include "services/database/store_deps.h"

#include <QCoreApplication>
#include <QDebug>
#include <QJsonObject>
#include <QTimer>

#include <cmath>
#include <memory>

namespace orvanta {

namespace {

constexpr int kTimeLimitMs = 10000;

AiCreditsResponse failure(QString why)
{
    AiCreditsResponse r;
    r.error = std::move(why);
    return r;
}

// A whole number, or none for a value of another type (absent counts as none too).
std::optional<int> wholeNumber(const QJsonValue &v)
{
    if (!v.isDouble() || !std::isfinite(v.toDouble()))
        return std::nullopt;
    return int(std::trunc(v.toDouble()));
}

bool absentOrNumber(const QJsonValue &v) { return v.isUndefined() || v.isNull() || v.isDouble(); }

// The answer, or the time limit, whichever comes first.
struct Race
{
    hoardex::Completion done;
    std::optional<ApiResponse> answer;
};

QCoro::Task<void> ask(ApiService *api, QString url, std::shared_ptr<Race> race)
{
    auto getting = api->get(std::move(url));
    race->answer = co_await getting;
    race->done.complete();
}

} // namespace

OrvantaAiClient::OrvantaAiClient(Deps deps) : _deps(std::move(deps))
{
    if (!_deps.baseUrl)
        _deps.baseUrl = &EnvConfig::apiV1BaseUrl;
    if (!_deps.startTimeLimit) {
        _deps.startTimeLimit = [](std::function<void()> expire) {
            QTimer::singleShot(kTimeLimitMs, QCoreApplication::instance(), std::move(expire));
        };
    }
}

AiCreditsResponse OrvantaAiClient::creditsFromJson(const QJsonValue &body)
{
    const QJsonObject envelope = body.toObject();
    if (envelope.value(QStringLiteral("success")) != QJsonValue(true)) {
        const QJsonValue why = envelope.value(QStringLiteral("error"));
        return failure(why.isString() ? why.toString() : envelope.value(QStringLiteral("message")).toString());
    }
    const QJsonValue dataValue = envelope.value(QStringLiteral("data"));
    const QJsonObject data = dataValue.toObject();
    const QJsonValue info = data.value(QStringLiteral("credit_info"));
    const bool shaped = dataValue.isObject() && absentOrNumber(data.value(QStringLiteral("balance")))
        && absentOrNumber(data.value(QStringLiteral("bonus")))
        && (info.isUndefined() || info.isNull()
            || (info.isObject() && absentOrNumber(info.toObject().value(QStringLiteral("tokens_per_credit")))));
    const std::optional<int> total = wholeNumber(data.value(QStringLiteral("total_available")));
    // Without a total there is nothing to show; that is no balance of zero.
    if (!shaped || !total)
        return failure(QStringLiteral("unreadable credits answer"));
    AiCreditsResponse r;
    r.success = true;
    r.totalAvailable = total;
    r.balance = wholeNumber(data.value(QStringLiteral("balance")));
    return r;
}

QCoro::Task<AiCreditsResponse> OrvantaAiClient::getCredits()
{
    try {
        auto reading = _deps.api.getToken();
        const std::optional<QString> token = co_await reading;
        if (!token || token->isEmpty())
            co_return failure(QStringLiteral("not signed in"));
        auto race = std::make_shared<Race>();
        database_detail::startLogged(ask(&_deps.api, _deps.baseUrl() + QStringLiteral("/ai/credits"), race),
                                     QStringLiteral("OrvantaAiClient.getCredits:"));
        if (!race->done.isCompleted()) {
            _deps.startTimeLimit([race] { race->done.complete(); });
            co_await race->done.done();
        }
        if (!race->answer) {
            qInfo().noquote() << "OrvantaAiClient.getCredits: no answer in time";
            co_return failure(QStringLiteral("timed out"));
        }
        const ApiResponse &answer = *race->answer;
        if (answer.statusCode != 200 || !answer.data) {
            qInfo().noquote() << "OrvantaAiClient.getCredits: status" << answer.statusCode;
            co_return failure(answer.message());
        }
        co_return creditsFromJson(*answer.data);
    } catch (const std::exception &e) {
        qWarning().noquote() << "OrvantaAiClient.getCredits: failed:" << e.what();
        co_return failure(QString::fromUtf8(e.what()));
    }
}

} // namespace orvanta
