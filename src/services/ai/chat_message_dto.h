#pragma once
// One stored message of the clinical chat assistant, as the chat session keeps it in its
// messages JSON text. Only reading is needed here.

#include <optional>

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace orvanta {

struct ChatMessageDto
{
    QString role{""};
    QString content{""};
    QStringList followUpQuestions{};
    QDateTime timestamp{};
    std::optional<qint64> rating{};
    std::optional<QString> source{};
    std::optional<QString> modelLabel{};
    std::optional<double> costUsd{};
    std::optional<qint64> totalTokens{};

    // Missing keys give empty texts and absent values; a missing or unparsable "timestamp"
    // gives the current time. Throws FormatError on a value of the wrong kind.
    static ChatMessageDto fromJson(const QJsonObject &json);
};

} // namespace orvanta
