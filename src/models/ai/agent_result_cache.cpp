#include "models/ai/agent_result_cache.h"

namespace orvanta {

using hoardex::HoardexValue;

namespace {

enum class AgentResultCacheField : quint8 {
    patientId = 0,
    prepDate = 1,
    contextHash = 2,
    preDxOptions = 3,
    scoringToolIds = 4,
    likelyNextQuestions = 5,
    guidelineRefs = 6,
    redFlags = 7,
    generatedAt = 8,
    expiresAt = 9,
    schemaVersion = 10,
    failureCount = 11,
    failureReason = 12,
    recommendedInvestigations = 13,
    drugInteractionRisk = 14,
};

} // namespace

std::shared_ptr<AgentResultCache> AgentResultCacheAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("AgentResultCache"));
    const QDateTime now = QDateTime::currentDateTime();
    auto c = std::make_shared<AgentResultCache>();
    c->patientId = f.optText(AgentResultCacheField::patientId).value_or(QStringLiteral(""));
    c->prepDate = f.optText(AgentResultCacheField::prepDate).value_or(QStringLiteral(""));
    c->contextHash = f.optText(AgentResultCacheField::contextHash).value_or(QStringLiteral(""));
    c->preDxOptions = f.optTextList(AgentResultCacheField::preDxOptions).value_or(QStringList());
    c->scoringToolIds = f.optTextList(AgentResultCacheField::scoringToolIds).value_or(QStringList());
    c->likelyNextQuestions = f.optTextList(AgentResultCacheField::likelyNextQuestions).value_or(QStringList());
    c->guidelineRefs = f.optTextList(AgentResultCacheField::guidelineRefs).value_or(QStringList());
    c->redFlags = f.optTextList(AgentResultCacheField::redFlags).value_or(QStringList());
    c->generatedAt = f.optDateTime(AgentResultCacheField::generatedAt).value_or(now);
    c->expiresAt = f.optDateTime(AgentResultCacheField::expiresAt).value_or(now);
    c->schemaVersion = f.optText(AgentResultCacheField::schemaVersion).value_or(QStringLiteral("1.0"));
    c->failureCount = f.optInteger(AgentResultCacheField::failureCount).value_or(0);
    c->failureReason = f.optText(AgentResultCacheField::failureReason);
    c->recommendedInvestigations
        = f.optTextList(AgentResultCacheField::recommendedInvestigations).value_or(QStringList());
    c->drugInteractionRisk = f.optTextList(AgentResultCacheField::drugInteractionRisk).value_or(QStringList());
    return c;
}

void AgentResultCacheAdapter::write(hoardex::BinaryWriter &writer, const AgentResultCache &c) const
{
    RecordFieldWriter w(writer, record_field_count::kAgentResultCache);
    w.field(AgentResultCacheField::patientId, HoardexValue(c.patientId));
    w.field(AgentResultCacheField::prepDate, HoardexValue(c.prepDate));
    w.field(AgentResultCacheField::contextHash, HoardexValue(c.contextHash));
    w.textList(AgentResultCacheField::preDxOptions, c.preDxOptions);
    w.textList(AgentResultCacheField::scoringToolIds, c.scoringToolIds);
    w.textList(AgentResultCacheField::likelyNextQuestions, c.likelyNextQuestions);
    w.textList(AgentResultCacheField::guidelineRefs, c.guidelineRefs);
    w.textList(AgentResultCacheField::redFlags, c.redFlags);
    w.field(AgentResultCacheField::generatedAt, HoardexValue(c.generatedAt));
    w.field(AgentResultCacheField::expiresAt, HoardexValue(c.expiresAt));
    w.field(AgentResultCacheField::schemaVersion, HoardexValue(c.schemaVersion));
    w.field(AgentResultCacheField::failureCount, HoardexValue(c.failureCount));
    w.field(AgentResultCacheField::failureReason, HoardexValue(c.failureReason));
    w.textList(AgentResultCacheField::recommendedInvestigations, c.recommendedInvestigations);
    w.textList(AgentResultCacheField::drugInteractionRisk, c.drugInteractionRisk);
}

} // namespace orvanta
