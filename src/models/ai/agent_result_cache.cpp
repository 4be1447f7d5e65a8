#include "models/ai/agent_result_cache.h"

namespace orvanta {

using hoardex::HoardexValue;

std::shared_ptr<AgentResultCache> AgentResultCacheAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("AgentResultCache"));
    const QDateTime now = QDateTime::currentDateTime();
    auto c = std::make_shared<AgentResultCache>();
    c->patientId = f.optText(0).value_or(QStringLiteral(""));
    c->prepDate = f.optText(1).value_or(QStringLiteral(""));
    c->contextHash = f.optText(2).value_or(QStringLiteral(""));
    c->preDxOptions = f.optTextList(3).value_or(QStringList());
    c->scoringToolIds = f.optTextList(4).value_or(QStringList());
    c->likelyNextQuestions = f.optTextList(5).value_or(QStringList());
    c->guidelineRefs = f.optTextList(6).value_or(QStringList());
    c->redFlags = f.optTextList(7).value_or(QStringList());
    c->generatedAt = f.optDateTime(8).value_or(now);
    c->expiresAt = f.optDateTime(9).value_or(now);
    c->schemaVersion = f.optText(10).value_or(QStringLiteral("1.0"));
    c->failureCount = f.optInteger(11).value_or(0);
    c->failureReason = f.optText(12);
    c->recommendedInvestigations = f.optTextList(13).value_or(QStringList());
    c->drugInteractionRisk = f.optTextList(14).value_or(QStringList());
    return c;
}

void AgentResultCacheAdapter::write(hoardex::BinaryWriter &writer, const AgentResultCache &c) const
{
    RecordFieldWriter w(writer, record_field_count::kAgentResultCache);
    w.field(0, HoardexValue(c.patientId));
    w.field(1, HoardexValue(c.prepDate));
    w.field(2, HoardexValue(c.contextHash));
    w.textList(3, c.preDxOptions);
    w.textList(4, c.scoringToolIds);
    w.textList(5, c.likelyNextQuestions);
    w.textList(6, c.guidelineRefs);
    w.textList(7, c.redFlags);
    w.field(8, HoardexValue(c.generatedAt));
    w.field(9, HoardexValue(c.expiresAt));
    w.field(10, HoardexValue(c.schemaVersion));
    w.field(11, HoardexValue(c.failureCount));
    w.field(12, HoardexValue(c.failureReason));
    w.textList(13, c.recommendedInvestigations);
    w.textList(14, c.drugInteractionRisk);
}

} // namespace orvanta
