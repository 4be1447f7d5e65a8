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

std::shared_ptr<AiPromptCacheEntry> AiPromptCacheEntryAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("AiPromptCacheEntry"));
    return std::make_shared<AiPromptCacheEntry>(f.text(0), f.text(1), f.dateTime(2), f.integer(3), f.optText(6),
                                                f.optText(7), f.integer(4), f.optDateTime(5));
}

void AiPromptCacheEntryAdapter::write(hoardex::BinaryWriter &writer, const AiPromptCacheEntry &e) const
{
    RecordFieldWriter w(writer, record_field_count::kAiPromptCacheEntry);
    w.field(0, HoardexValue(e.cacheKey));
    w.field(1, HoardexValue(e.response));
    w.field(2, HoardexValue(e.createdAt));
    w.field(3, HoardexValue(e.ttlSeconds));
    w.field(4, HoardexValue(e.hitCount));
    w.field(5, HoardexValue(e.lastHitAt));
    w.field(6, HoardexValue(e.toolId));
    w.field(7, HoardexValue(e.promptId));
}

} // namespace orvanta
