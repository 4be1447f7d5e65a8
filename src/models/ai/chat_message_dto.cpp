#include "models/ai/chat_message_dto.h"

#include <cmath>

#include <QJsonArray>

#include "models/json_reading.h"

namespace orvanta {

namespace {
constexpr const char *kRecord = "ChatMessageDto";

std::optional<qint64> optWhole(const QJsonObject &o, const char *key)
{
    if (json::isMissing(o, key))
        return std::nullopt;
    const double d = json::number(o, key, 0, kRecord);
    if (d != std::trunc(d) || std::fabs(d) > 9.0e15)
        json::throwWrongKind(kRecord, key, "an integer");
    return qint64(d);
}
} // namespace

ChatMessageDto ChatMessageDto::fromJson(const QJsonObject &o)
{
    ChatMessageDto m;
    m.role = json::text(o, "role", QStringLiteral("user"), kRecord);
    m.content = json::text(o, "content", QStringLiteral(""), kRecord);
    if (!json::isMissing(o, "followUpQuestions")) {
        const QJsonValue questions = o.value(QLatin1String("followUpQuestions"));
        if (!questions.isArray())
            json::throwWrongKind(kRecord, "followUpQuestions", "a list");
        for (const QJsonValue &q : questions.toArray())
            m.followUpQuestions.append(json::textForm(q));
    }
    const QDateTime at = QDateTime::fromString(json::text(o, "timestamp", QString(), kRecord), Qt::ISODateWithMs);
    m.timestamp = at.isValid() ? at : QDateTime::currentDateTime();
    m.rating = optWhole(o, "rating").value_or(0);
    m.source = json::optText(o, "source", kRecord);
    m.modelLabel = json::optText(o, "modelLabel", kRecord);
    if (!json::isMissing(o, "costUsd"))
        m.costUsd = json::number(o, "costUsd", 0, kRecord);
    m.totalTokens = optWhole(o, "totalTokens");
    return m;
}

} // namespace orvanta
