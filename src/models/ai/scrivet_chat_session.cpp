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

namespace {

enum class ScrivetChatSessionField : quint8 {
    id = 0,
    title = 1,
    createdAt = 2,
    updatedAt = 3,
    messagesJson = 4,
    patientId = 5,
    rollingSummary = 6,
};

} // namespace

std::shared_ptr<ScrivetChatSession> ScrivetChatSessionAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("ScrivetChatSession"));
    auto s = std::make_shared<ScrivetChatSession>(f.text(ScrivetChatSessionField::id),
                                                  f.dateTime(ScrivetChatSessionField::createdAt),
                                                  f.dateTime(ScrivetChatSessionField::updatedAt));
    s->title = f.optText(ScrivetChatSessionField::title).value_or(QStringLiteral(""));
    s->messagesJson = f.optText(ScrivetChatSessionField::messagesJson).value_or(QStringLiteral("[]"));
    s->patientId = f.optText(ScrivetChatSessionField::patientId);
    s->rollingSummary = f.optText(ScrivetChatSessionField::rollingSummary);
    return s;
}

void ScrivetChatSessionAdapter::write(hoardex::BinaryWriter &writer, const ScrivetChatSession &s) const
{
    RecordFieldWriter w(writer, record_field_count::kScrivetChatSession);
    w.field(ScrivetChatSessionField::id, HoardexValue(s.id));
    w.field(ScrivetChatSessionField::title, HoardexValue(s.title));
    w.field(ScrivetChatSessionField::createdAt, HoardexValue(s.createdAt));
    w.field(ScrivetChatSessionField::updatedAt, HoardexValue(s.updatedAt));
    w.field(ScrivetChatSessionField::messagesJson, HoardexValue(s.messagesJson));
    w.field(ScrivetChatSessionField::patientId, HoardexValue(s.patientId));
    w.field(ScrivetChatSessionField::rollingSummary, HoardexValue(s.rollingSummary));
}

} // namespace orvanta
