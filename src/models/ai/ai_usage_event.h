#pragma once
// One metered model call, kept by the usage ledger in the box "ai_usage_events" (not
// encrypted: it holds counts and costs, no prompt and no credential) under its id.

#include "models/record_adapter.h"
#include "models/record_type_ids.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace orvanta {

class AiUsageEvent : public hoardex::HoardexStorable
{
public:
    AiUsageEvent() = default;

    QString id{""};
    QDateTime timestamp{};
    std::optional<QString> userId{};
    // The AiProviderKey used; absent for calls through the managed backend.
    std::optional<QString> keyId{};
    QString provider{""};
    QString modelId{""};
    QString task{""};
    QString toolId{""};
    qint64 inputTokens = 0;
    qint64 outputTokens = 0;
    qint64 cachedInputTokens = 0;
    double costUsd = 0;
    qint64 latencyMs = 0;
    // "ok", "error", "cache_hit", "timeout" or "truncated".
    QString status{""};
    std::optional<QString> errorCode{};
};

class AiUsageEventAdapter final : public RecordAdapter<AiUsageEvent, record_type::kAiUsageEvent>
{
public:
    // Every field but 2, 3 and 14 is required; there are no read defaults.
    std::shared_ptr<AiUsageEvent> read(hoardex::BinaryReader &reader) const override;
    void write(hoardex::BinaryWriter &writer, const AiUsageEvent &value) const override;
};

} // namespace orvanta
