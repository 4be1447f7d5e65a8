#pragma once
// One stored message of the clinical chat assistant, as the chat session keeps it in its
// messages JSON text. Only reading, and only the fields the records need so far; the chat
// assistant completes it with its other fields and its writer.

#include <optional>

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace orvanta {

struct ChatMessageDto
{
    // "user" or "assistant".
    QString role{"user"};
    QString content{""};
    QStringList followUpQuestions{};
    QDateTime timestamp{};
    // 0 when not rated.
    qint64 rating = 0;
    std::optional<QString> source{};
    std::optional<QString> modelLabel{};
    std::optional<double> costUsd{};
    std::optional<qint64> totalTokens{};

    // Missing or null keys give the defaults above; follow-up questions are taken in their
    // text form; a missing or unparsable "timestamp" gives the current time. Throws
    // FormatError on a value of the wrong kind.
    static ChatMessageDto fromJson(const QJsonObject &json);
};

} // namespace orvanta
