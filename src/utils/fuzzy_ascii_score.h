#pragma once
// FuzzySearchService's score of one text, on lower-case ASCII bytes, for the prepared search
// indexes: the same tests in the same order and the same arithmetic, so the same doubles come
// out. A text that would score below `minScore` gives kNoMatch instead: within an item (a row
// of several texts) only the best score counts and the item is kept only when it reaches the
// threshold, so a score below it never changes a result.
//
// The letter sets (one bit per byte value modulo 64) rule out, without a scan, the
// containment tests that cannot succeed.

#include <QString>
#include <QStringView>

#include <cstdint>
#include <string>
#include <string_view>

namespace orvanta::fuzzy {

inline constexpr double kNoMatch = -1;

bool isAscii(QStringView s);
uint64_t lettersOf(std::string_view s);
// The code units of `text`, each lower-cased alone as the scorers compare them, as one set.
uint64_t lowerUnitLetters(QStringView text);
// `ascii` lower-cased (QString::toLower of an ASCII text) as bytes.
std::string lowerAsciiBytes(QStringView ascii);

// The score of text t against query q (both lower-case ASCII, q not empty), or kNoMatch.
double scoreAscii(std::string_view q, uint64_t qLetters, std::string_view t, uint64_t tLetters, double minScore);

// No score of a text against q can be higher than this, worked out from the text's length,
// letters and first two bytes alone (kNoMatch when it cannot score at all): the prefix score
// (or, without q's first letter, the inner containment score) for a text that may contain q,
// 50 for one q may contain, and for the edit distance the
// similarity of the length difference, which the distance never undercuts. Lets a search
// whose top results are full pass over texts without reading them.
double boundAscii(std::string_view q, uint64_t qLetters, size_t tLength, uint64_t tLetters, char tFirst, char tSecond);

} // namespace orvanta::fuzzy
