#include "models/ai/scrivet_chat_session.h"

#include "models/json_error.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

namespace orvanta {

using hoardex::HoardexValue;

QList<ChatMessageDto> ScrivetChatSession::messages() const
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(messagesJson.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray())
        return {};
    QList<ChatMessageDto> out;
    const QJsonArray items = doc.array();
    out.reserve(items.size());
    for (const QJsonValue &item : items) {
        if (!item.isObject())
            return {};
        try {
            out.append(ChatMessageDto::fromJson(item.toObject()));
        } catch (const FormatError &) {
            return {};
        }
    }
    return out;
}

std::shared_ptr<ScrivetChatSession> ScrivetChatSessionAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("ScrivetChatSession"));
    auto s = std::make_shared<ScrivetChatSession>(f.text(0), f.dateTime(2), f.dateTime(3));
    s->title = f.optText(1).value_or(QStringLiteral(""));
    s->messagesJson = f.optText(4).value_or(QStringLiteral("[]"));
    s->patientId = f.optText(5);
    s->rollingSummary = f.optText(6);
    return s;
}

void ScrivetChatSessionAdapter::write(hoardex::BinaryWriter &writer, const ScrivetChatSession &s) const
{
    RecordFieldWriter w(writer, record_field_count::kScrivetChatSession);
    w.field(0, HoardexValue(s.id));
    w.field(1, HoardexValue(s.title));
    w.field(2, HoardexValue(s.createdAt));
    w.field(3, HoardexValue(s.updatedAt));
    w.field(4, HoardexValue(s.messagesJson));
    w.field(5, HoardexValue(s.patientId));
    w.field(6, HoardexValue(s.rollingSummary));
}

} // namespace orvanta
