#include "models/ai/ai_usage_event.h"

namespace orvanta {

using hoardex::HoardexValue;

namespace {

enum class AiUsageEventField : quint8 {
    id = 0,
    timestamp = 1,
    userId = 2,
    keyId = 3,
    provider = 4,
    modelId = 5,
    task = 6,
    toolId = 7,
    inputTokens = 8,
    outputTokens = 9,
    cachedInputTokens = 10,
    costUsd = 11,
    latencyMs = 12,
    status = 13,
    errorCode = 14,
};

} // namespace

std::shared_ptr<AiUsageEvent> AiUsageEventAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("AiUsageEvent"));
    auto e = std::make_shared<AiUsageEvent>();
    e->id = f.text(AiUsageEventField::id);
    e->timestamp = f.dateTime(AiUsageEventField::timestamp);
    e->userId = f.optText(AiUsageEventField::userId);
    e->keyId = f.optText(AiUsageEventField::keyId);
    e->provider = f.text(AiUsageEventField::provider);
    e->modelId = f.text(AiUsageEventField::modelId);
    e->task = f.text(AiUsageEventField::task);
    e->toolId = f.text(AiUsageEventField::toolId);
    e->inputTokens = f.integer(AiUsageEventField::inputTokens);
    e->outputTokens = f.integer(AiUsageEventField::outputTokens);
    e->cachedInputTokens = f.integer(AiUsageEventField::cachedInputTokens);
    e->costUsd = f.number(AiUsageEventField::costUsd);
    e->latencyMs = f.integer(AiUsageEventField::latencyMs);
    e->status = f.text(AiUsageEventField::status);
    e->errorCode = f.optText(AiUsageEventField::errorCode);
    return e;
}

void AiUsageEventAdapter::write(hoardex::BinaryWriter &writer, const AiUsageEvent &e) const
{
    RecordFieldWriter w(writer, record_field_count::kAiUsageEvent);
    w.field(AiUsageEventField::id, HoardexValue(e.id));
    w.field(AiUsageEventField::timestamp, HoardexValue(e.timestamp));
    w.field(AiUsageEventField::userId, HoardexValue(e.userId));
    w.field(AiUsageEventField::keyId, HoardexValue(e.keyId));
    w.field(AiUsageEventField::provider, HoardexValue(e.provider));
    w.field(AiUsageEventField::modelId, HoardexValue(e.modelId));
    w.field(AiUsageEventField::task, HoardexValue(e.task));
    w.field(AiUsageEventField::toolId, HoardexValue(e.toolId));
    w.field(AiUsageEventField::inputTokens, HoardexValue(e.inputTokens));
    w.field(AiUsageEventField::outputTokens, HoardexValue(e.outputTokens));
    w.field(AiUsageEventField::cachedInputTokens, HoardexValue(e.cachedInputTokens));
    w.field(AiUsageEventField::costUsd, HoardexValue(e.costUsd));
    w.field(AiUsageEventField::latencyMs, HoardexValue(e.latencyMs));
    w.field(AiUsageEventField::status, HoardexValue(e.status));
    w.field(AiUsageEventField::errorCode, HoardexValue(e.errorCode));
}

} // namespace orvanta
