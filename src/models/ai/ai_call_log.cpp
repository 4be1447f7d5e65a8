#include "models/ai/ai_call_log.h"

namespace orvanta {

using hoardex::HoardexValue;

std::shared_ptr<AiCallLog> AiCallLogAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("AiCallLog"));
    auto l = std::make_shared<AiCallLog>();
    l->id = f.text(0);
    l->timestamp = f.dateTime(1);
    l->toolId = f.text(2);
    l->task = f.text(3);
    l->success = f.boolean(4);
    l->latencyMs = f.integer(5);
    l->cacheHit = f.boolean(6);
    l->detail = f.optText(7);
    l->tokenCount = f.optInteger(8);
    l->patientIdHash = f.optText(9);
    return l;
}

void AiCallLogAdapter::write(hoardex::BinaryWriter &writer, const AiCallLog &l) const
{
    RecordFieldWriter w(writer, record_field_count::kAiCallLog);
    w.field(0, HoardexValue(l.id));
    w.field(1, HoardexValue(l.timestamp));
    w.field(2, HoardexValue(l.toolId));
    w.field(3, HoardexValue(l.task));
    w.field(4, HoardexValue(l.success));
    w.field(5, HoardexValue(l.latencyMs));
    w.field(6, HoardexValue(l.cacheHit));
    w.field(7, HoardexValue(l.detail));
    w.field(8, HoardexValue(l.tokenCount));
    w.field(9, HoardexValue(l.patientIdHash));
}

} // namespace orvanta
