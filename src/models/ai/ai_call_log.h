#pragma once
// One line of the AI audit trail: a model call or a run of a local decision-support rule,
// kept by the telemetry service in the box "ai_call_log" under ascending integer keys. The
// patient appears only as a shortened digest, never by id.

#include "models/record_adapter.h"
#include "models/record_type_ids.h"

#include "hoardex/object/hoardex_object.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace orvanta {

class AiCallLog : public hoardex::HoardexObject
{
public:
    AiCallLog() = default;

    QString id{""};
    QDateTime timestamp{};
    QString toolId{""};
    QString task{""};
    bool success = false;
    qint64 latencyMs = 0;
    // No model call was made: the answer came from a cache or was computed locally.
    bool cacheHit = false;
    std::optional<QString> detail{};
    std::optional<qint64> tokenCount{};
    // First 16 lower-case hex characters of SHA-256 over the patient id's UTF-8 bytes.
    std::optional<QString> patientIdHash{};
};

class AiCallLogAdapter final : public RecordAdapter<AiCallLog, record_type::kAiCallLog>
{
public:
    // Every field but 7, 8 and 9 is required; there are no read defaults.
    std::shared_ptr<AiCallLog> read(hoardex::BinaryReader &reader) const override;
    void write(hoardex::BinaryWriter &writer, const AiCallLog &value) const override;
};

} // namespace orvanta
