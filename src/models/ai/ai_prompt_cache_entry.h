#pragma once
// One cached model answer under its cache key, kept by the AI cache service in the box
// "ai_prompt_cache". The service changes hitCount and lastHitAt in place on each serve and
// deletes the entry when a read finds it expired; every other field is fixed at creation.

#include "models/record_adapter.h"
#include "models/record_type_ids.h"

#include "hoardex/object/hoardex_object.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace orvanta {

class AiPromptCacheEntry : public hoardex::HoardexObject
{
public:
    AiPromptCacheEntry(QString cacheKey, QString response, QDateTime createdAt, qint64 ttlSeconds,
                       std::optional<QString> toolId, std::optional<QString> promptId, qint64 hitCount = 0,
                       std::optional<QDateTime> lastHitAt = std::nullopt)
        : cacheKey(std::move(cacheKey)), response(std::move(response)), createdAt(std::move(createdAt)),
          ttlSeconds(ttlSeconds), hitCount(hitCount), lastHitAt(std::move(lastHitAt)), toolId(std::move(toolId)),
          promptId(std::move(promptId))
    {
    }

    // 64 lower-case hex characters of a SHA-256 digest; also the box key.
    QString cacheKey;
    QString response;
    QDateTime createdAt;
    qint64 ttlSeconds = 0;
    qint64 hitCount = 0;
    std::optional<QDateTime> lastHitAt;
    std::optional<QString> toolId;
    // Versioned prompt id, such as "rheumatology.imaging.v1".
    std::optional<QString> promptId;

    // Whole seconds elapsed since createdAt (fraction dropped) exceed ttlSeconds: an entry of
    // 60 s is still good 60.9 s after its creation and expired at 61 s.
    bool isExpired() const { return isExpiredAt(QDateTime::currentDateTime()); }
    bool isExpiredAt(const QDateTime &now) const;
    QDateTime expiresAt() const { return createdAt.addSecs(ttlSeconds); }

    // The first non-empty line of the answer without heading hashes and bold markers, cut to
    // 140 characters plus "…"; "(empty response)" for an answer of only white space.
    QString responsePreview() const;
};

class AiPromptCacheEntryAdapter final : public RecordAdapter<AiPromptCacheEntry, record_type::kAiPromptCacheEntry>
{
public:
    // Every field but 5, 6 and 7 is required; there are no read defaults.
    std::shared_ptr<AiPromptCacheEntry> read(hoardex::BinaryReader &reader) const override;
    void write(hoardex::BinaryWriter &writer, const AiPromptCacheEntry &value) const override;
};

} // namespace orvanta
