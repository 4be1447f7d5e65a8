#pragma once
// The pre-appointment agent's preparation for one patient and one day, or the record of a
// failed attempt with its back-off. Kept in the encrypted box "agent_result_cache" under
// "<patientId>_<yyyy-MM-dd>" and replaced whole when a new preparation is stored.

#include "models/record_adapter.h"
#include "models/record_type_ids.h"

#include "hoardex/object/hoardex_object.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvanta {

class AgentResultCache : public hoardex::HoardexObject
{
public:
    AgentResultCache() = default;

    QString patientId{""};
    // yyyy-MM-dd.
    QString prepDate{""};
    // 8 lower-case hex characters of FNV-1a over the context text; "" for a failure for lack
    // of useful data.
    QString contextHash{""};
    QStringList preDxOptions{};
    QStringList scoringToolIds{};
    QStringList likelyNextQuestions{};
    QStringList guidelineRefs{};
    QStringList redFlags{};
    QDateTime generatedAt = QDateTime::currentDateTime();
    QDateTime expiresAt = QDateTime::currentDateTime();
    // Entries written before fields 10, 13 and 14 existed read as "1.0".
    QString schemaVersion{"1.0"};
    // Failed attempts in a row, for the agent's back-off.
    qint64 failureCount = 0;
    // "timeout", "aiUnavailable" or "noUsefulData".
    std::optional<QString> failureReason{};
    QStringList recommendedInvestigations{};
    QStringList drugInteractionRisk{};

    // True once the current time is after expiresAt (not at it).
    bool isExpired() const { return isExpiredAt(QDateTime::currentDateTime()); }
    bool isExpiredAt(const QDateTime &now) const { return now > expiresAt; }
};

class AgentResultCacheAdapter final : public RecordAdapter<AgentResultCache, record_type::kAgentResultCache>
{
public:
    // Every field has a read default (missing times read as the time of reading, so such an
    // entry is expired at once); a value of another kind still fails the read.
    std::shared_ptr<AgentResultCache> read(hoardex::BinaryReader &reader) const override;
    void write(hoardex::BinaryWriter &writer, const AgentResultCache &value) const override;
};

} // namespace orvanta
