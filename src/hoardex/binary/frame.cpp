#include "hoardex/binary/frame.h"

#include "hoardex/binary/value_arena.h"

namespace hoardex {

void Frame::build() const
{
    // On failure the bytes stay, so every later read fails the same way.
    HoardexValue built = _pending.source->build(_pending.bytes.get(), qsizetype(_pending.size));
    _value = std::move(built);
    const std::shared_ptr<ValueSource> source = std::move(_pending.source);
    _pending = {};
    source->built(key, _value);
}

QString Frame::toString() const
{
    const QString len = length < 0 ? QStringLiteral("null") : QString::number(length);
    if (deleted)
        return QStringLiteral("Frame.deleted(key: %1, length: %2)").arg(describe(key), len);
    return QStringLiteral("Frame(key: %1, value: %2, length: %3, offset: %4)")
        .arg(describe(key), describe(value()), len, QString::number(offset));
}

} // namespace hoardex
