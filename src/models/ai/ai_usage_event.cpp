#include "models/ai/ai_usage_event.h"

namespace orvanta {

using hoardex::HoardexValue;

std::shared_ptr<AiUsageEvent> AiUsageEventAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("AiUsageEvent"));
    auto e = std::make_shared<AiUsageEvent>();
    e->id = f.text(0);
    e->timestamp = f.dateTime(1);
    e->userId = f.optText(2);
    e->keyId = f.optText(3);
    e->provider = f.text(4);
    e->modelId = f.text(5);
    e->task = f.text(6);
    e->toolId = f.text(7);
    e->inputTokens = f.integer(8);
    e->outputTokens = f.integer(9);
    e->cachedInputTokens = f.integer(10);
    e->costUsd = f.number(11);
    e->latencyMs = f.integer(12);
    e->status = f.text(13);
    e->errorCode = f.optText(14);
    return e;
}

void AiUsageEventAdapter::write(hoardex::BinaryWriter &writer, const AiUsageEvent &e) const
{
    RecordFieldWriter w(writer, record_field_count::kAiUsageEvent);
    w.field(0, HoardexValue(e.id));
    w.field(1, HoardexValue(e.timestamp));
    w.field(2, HoardexValue(e.userId));
    w.field(3, HoardexValue(e.keyId));
    w.field(4, HoardexValue(e.provider));
    w.field(5, HoardexValue(e.modelId));
    w.field(6, HoardexValue(e.task));
    w.field(7, HoardexValue(e.toolId));
    w.field(8, HoardexValue(e.inputTokens));
    w.field(9, HoardexValue(e.outputTokens));
    w.field(10, HoardexValue(e.cachedInputTokens));
    w.field(11, HoardexValue(e.costUsd));
    w.field(12, HoardexValue(e.latencyMs));
    w.field(13, HoardexValue(e.status));
    w.field(14, HoardexValue(e.errorCode));
}

} // namespace orvanta
