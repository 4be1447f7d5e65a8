#pragma once
// Case-insensitive matching against an already lower-case needle, one code unit at a time,
// without building lower-cased copies. Scoring runs over every row on each keystroke.

#include <QChar>
#include <QStringView>

namespace orvanta::lowercase {

inline char16_t lower(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 128)
        return (u >= u'A' && u <= u'Z') ? char16_t(u + 32) : u;
    return c.toLower().unicode();
}

// `needle` is lower case.
inline bool equalsAt(QStringView hay, qsizetype at, QStringView needle)
{
    for (qsizetype j = 0; j < needle.size(); ++j)
        if (lower(hay[at + j]) != needle[j].unicode())
            return false;
    return true;
}

inline bool startsWith(QStringView hay, QStringView needle)
{
    return hay.size() >= needle.size() && equalsAt(hay, 0, needle);
}

inline bool contains(QStringView hay, QStringView needle)
{
    if (needle.isEmpty())
        return true;
    const char16_t first = needle[0].unicode();
    for (qsizetype i = 0; i + needle.size() <= hay.size(); ++i)
        if (lower(hay[i]) == first && equalsAt(hay, i, needle))
            return true;
    return false;
}

} // namespace orvanta::lowercase
