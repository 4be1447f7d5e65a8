#pragma once
// One conversation of the clinical chat assistant, kept by the chat service in the encrypted
// box "scrivet_sessions" under its id. The messages are one JSON text; the chat service
// replaces it, the title and the rolling summary in place before each save.

#include "models/record_adapter.h"
#include "models/ai/chat_message_dto.h"
#include "models/record_type_ids.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace orvanta {

class ScrivetChatSession : public hoardex::HoardexStorable
{
public:
    ScrivetChatSession(QString id, QDateTime createdAt, QDateTime updatedAt)
        : id(std::move(id)), createdAt(std::move(createdAt)), updatedAt(std::move(updatedAt))
    {
    }

    // "scrivetchat_" + creation time in microseconds since the epoch; also the box key.
    QString id;
    // Empty until the first message is sent.
    QString title{""};
    QDateTime createdAt;
    QDateTime updatedAt;
    // A JSON array of stored chat messages.
    QString messagesJson{"[]"};
    std::optional<QString> patientId{};
    // Plain-text summary of the older turns.
    std::optional<QString> rollingSummary{};

    // The messages in order; an empty list whenever the text is not a JSON array of message
    // objects that all read, so a damaged conversation never fails its reader.
    QList<ChatMessageDto> messages() const;
};

class ScrivetChatSessionAdapter final : public RecordAdapter<ScrivetChatSession, record_type::kScrivetChatSession>
{
public:
    // Fields 0, 2 and 3 are required; the others take the defaults above when missing.
    std::shared_ptr<ScrivetChatSession> read(hoardex::BinaryReader &reader) const override;
    void write(hoardex::BinaryWriter &writer, const ScrivetChatSession &value) const override;
};

} // namespace orvanta
