#include "models/ai/ai_prompt_cache_entry.h"

#include <QStringList>

namespace orvanta {

using hoardex::HoardexValue;

bool AiPromptCacheEntry::isExpiredAt(const QDateTime &now) const
{
    // Integer division truncates toward zero, so a clock that went back does not expire.
    const qint64 elapsedSeconds = createdAt.msecsTo(now) / 1000;
    return elapsedSeconds > ttlSeconds;
}

QString AiPromptCacheEntry::responsePreview() const
{
    constexpr qsizetype kMaxLength = 140;
    const QString trimmed = response.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("(empty response)");

    QString line;
    for (const QString &l : trimmed.split(u'\n')) {
        line = l.trimmed();
        if (!line.isEmpty())
            break;
    }
    qsizetype hashes = 0;
    while (hashes < line.size() && line.at(hashes) == u'#')
        ++hashes;
    if (hashes > 0) {
        qsizetype rest = hashes;
        while (rest < line.size() && line.at(rest).isSpace())
            ++rest;
        line = line.mid(rest);
    }
    if (line.startsWith(QStringLiteral("**")))
        line = line.mid(2);
    if (line.endsWith(QStringLiteral("**")))
        line.chop(2);
    line = line.trimmed();
    if (line.size() > kMaxLength)
        return line.left(kMaxLength) + QChar(0x2026);
    return line;
}

namespace {

enum class AiPromptCacheEntryField : quint8 {
    cacheKey = 0,
    response = 1,
    createdAt = 2,
    ttlSeconds = 3,
    hitCount = 4,
    lastHitAt = 5,
    toolId = 6,
    promptId = 7,
};

} // namespace

std::shared_ptr<AiPromptCacheEntry> AiPromptCacheEntryAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("AiPromptCacheEntry"));
    return std::make_shared<AiPromptCacheEntry>(
        f.text(AiPromptCacheEntryField::cacheKey), f.text(AiPromptCacheEntryField::response),
        f.dateTime(AiPromptCacheEntryField::createdAt), f.integer(AiPromptCacheEntryField::ttlSeconds),
        f.optText(AiPromptCacheEntryField::toolId), f.optText(AiPromptCacheEntryField::promptId),
        f.integer(AiPromptCacheEntryField::hitCount), f.optDateTime(AiPromptCacheEntryField::lastHitAt));
}

void AiPromptCacheEntryAdapter::write(hoardex::BinaryWriter &writer, const AiPromptCacheEntry &e) const
{
    RecordFieldWriter w(writer, record_field_count::kAiPromptCacheEntry);
    w.field(AiPromptCacheEntryField::cacheKey, HoardexValue(e.cacheKey));
    w.field(AiPromptCacheEntryField::response, HoardexValue(e.response));
    w.field(AiPromptCacheEntryField::createdAt, HoardexValue(e.createdAt));
    w.field(AiPromptCacheEntryField::ttlSeconds, HoardexValue(e.ttlSeconds));
    w.field(AiPromptCacheEntryField::hitCount, HoardexValue(e.hitCount));
    w.field(AiPromptCacheEntryField::lastHitAt, HoardexValue(e.lastHitAt));
    w.field(AiPromptCacheEntryField::toolId, HoardexValue(e.toolId));
    w.field(AiPromptCacheEntryField::promptId, HoardexValue(e.promptId));
}

} // namespace orvanta
