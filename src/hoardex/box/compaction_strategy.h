#pragma once

#include <QtGlobal>

namespace hoardex {

// Compact when more than 60 frames are dead and they exceed 15 % of the live entries.
inline bool defaultCompactionStrategy(qint64 entries, qint64 deletedEntries)
{
    return deletedEntries > 60 && double(deletedEntries) / double(entries) > 0.15;
}

} // namespace hoardex
