#include "models/ai/ai_call_log.h"

namespace orvanta {

using hoardex::HoardexValue;

namespace {

enum class AiCallLogField : quint8 {
    id = 0,
    timestamp = 1,
    toolId = 2,
    task = 3,
    success = 4,
    latencyMs = 5,
    cacheHit = 6,
    detail = 7,
    tokenCount = 8,
    patientIdHash = 9,
};

} // namespace

std::shared_ptr<AiCallLog> AiCallLogAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("AiCallLog"));
    auto l = std::make_shared<AiCallLog>();
    l->id = f.text(AiCallLogField::id);
    l->timestamp = f.dateTime(AiCallLogField::timestamp);
    l->toolId = f.text(AiCallLogField::toolId);
    l->task = f.text(AiCallLogField::task);
    l->success = f.boolean(AiCallLogField::success);
    l->latencyMs = f.integer(AiCallLogField::latencyMs);
    l->cacheHit = f.boolean(AiCallLogField::cacheHit);
    l->detail = f.optText(AiCallLogField::detail);
    l->tokenCount = f.optInteger(AiCallLogField::tokenCount);
    l->patientIdHash = f.optText(AiCallLogField::patientIdHash);
    return l;
}

void AiCallLogAdapter::write(hoardex::BinaryWriter &writer, const AiCallLog &l) const
{
    RecordFieldWriter w(writer, record_field_count::kAiCallLog);
    w.field(AiCallLogField::id, HoardexValue(l.id));
    w.field(AiCallLogField::timestamp, HoardexValue(l.timestamp));
    w.field(AiCallLogField::toolId, HoardexValue(l.toolId));
    w.field(AiCallLogField::task, HoardexValue(l.task));
    w.field(AiCallLogField::success, HoardexValue(l.success));
    w.field(AiCallLogField::latencyMs, HoardexValue(l.latencyMs));
    w.field(AiCallLogField::cacheHit, HoardexValue(l.cacheHit));
    w.field(AiCallLogField::detail, HoardexValue(l.detail));
    w.field(AiCallLogField::tokenCount, HoardexValue(l.tokenCount));
    w.field(AiCallLogField::patientIdHash, HoardexValue(l.patientIdHash));
}

} // namespace orvanta
