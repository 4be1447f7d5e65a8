#include "utils/fuzzy_ascii_score.h"

#include <QVarLengthArray>

#include <algorithm>
#include <iterator>

namespace orvanta::fuzzy {

namespace {
// Short texts: a plain loop beats a call to memcmp.
bool sameBytes(const char *a, const char *b, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

// Whether `needle` (not empty) occurs in `hay` at a position from `from` on.
bool containsFrom(std::string_view hay, std::string_view needle, size_t from)
{
    if (needle.size() > hay.size())
        return false;
    const char first = needle.front();
    for (size_t i = from, last = hay.size() - needle.size(); i <= last; ++i)
        if (hay[i] == first && sameBytes(hay.data() + i + 1, needle.data() + 1, needle.size() - 1))
            return true;
    return false;
}

// The similarity of fuzzyMatch for an edit distance d; falls as d grows.
double similarity(int d, double longer)
{
    return (1.0 - d / longer) * 100.0;
}

// The largest edit distance whose similarity still reaches minScore, or -1.
int largestDistanceKept(double longer, double minScore)
{
    const int most = int(longer);
    int d = std::clamp(int((1.0 - minScore / 100.0) * longer), -1, most);
    while (d < most && similarity(d + 1, longer) >= minScore)
        ++d;
    while (d >= 0 && similarity(d, longer) < minScore)
        --d;
    return d;
}

// The edit distance with unit costs, or `limit` + 1 once it is sure to exceed `limit`: no
// cell of a row is below the smallest cell of the row before it.
int levenshteinWithin(std::string_view a, std::string_view b, int limit)
{
    QVarLengthArray<int, 128> prev(qsizetype(b.size()) + 1), cur(qsizetype(b.size()) + 1);
    for (size_t j = 0; j <= b.size(); ++j)
        prev[qsizetype(j)] = int(j);
    for (size_t i = 0; i < a.size(); ++i) {
        cur[0] = int(i + 1);
        int rowMin = cur[0];
        for (size_t j = 0; j < b.size(); ++j) {
            const int cost = a[i] == b[j] ? 0 : 1;
            const int v = std::min({prev[qsizetype(j + 1)] + 1, cur[qsizetype(j)] + 1, prev[qsizetype(j)] + cost});
            cur[qsizetype(j + 1)] = v;
            rowMin = std::min(rowMin, v);
        }
        if (rowMin > limit)
            return limit + 1;
        std::swap(prev, cur);
    }
    return prev[qsizetype(b.size())];
}

// The edit distance with unit costs of a query of at most 64 bytes against a text, one
// machine word per text byte (Myers' bit-vector algorithm in Hyyrö's form for the whole
// distance: the top row grows by one per column). Bytes are below 128 (ASCII).
int levenshteinBits(std::string_view q, std::string_view t)
{
    // The match masks of the query, kept while the same query is scored against many texts.
    thread_local std::string cachedQuery;
    thread_local uint64_t peq[128];
    if (cachedQuery != q) {
        cachedQuery.assign(q.data(), q.size());
        std::fill(std::begin(peq), std::end(peq), 0);
        for (size_t i = 0; i < q.size(); ++i)
            peq[uint8_t(q[i]) & 127] |= uint64_t(1) << i;
    }
    const size_t m = q.size();
    const uint64_t last = uint64_t(1) << (m - 1);
    uint64_t pv = m == 64 ? ~uint64_t(0) : (uint64_t(1) << m) - 1;
    uint64_t mv = 0;
    int score = int(m);
    for (char c : t) {
        const uint64_t eq = peq[uint8_t(c) & 127];
        const uint64_t xv = eq | mv;
        const uint64_t xh = (((eq & pv) + pv) ^ pv) | eq;
        uint64_t ph = mv | ~(xh | pv);
        uint64_t mh = pv & xh;
        if (ph & last)
            ++score;
        else if (mh & last)
            --score;
        ph = (ph << 1) | 1;
        mh <<= 1;
        pv = mh | ~(xv | ph);
        mv = ph & xv;
    }
    return score;
}

} // namespace

bool isAscii(QStringView s)
{
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c.unicode() < 128; });
}

uint64_t lettersOf(std::string_view s)
{
    uint64_t bits = 0;
    for (char c : s)
        bits |= uint64_t(1) << (uint8_t(c) & 63);
    return bits;
}

uint64_t lowerUnitLetters(QStringView text)
{
    uint64_t bits = 0;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        const char16_t l = u < 128 ? ((u >= u'A' && u <= u'Z') ? char16_t(u + 32) : u) : c.toLower().unicode();
        bits |= uint64_t(1) << (l & 63);
    }
    return bits;
}

std::string lowerAsciiBytes(QStringView ascii)
{
    std::string out(size_t(ascii.size()), '\0');
    for (qsizetype i = 0; i < ascii.size(); ++i) {
        const char c = char(ascii[i].unicode());
        out[size_t(i)] = (c >= 'A' && c <= 'Z') ? char(c + 32) : c;
    }
    return out;
}

double scoreAscii(std::string_view q, uint64_t qLetters, std::string_view t, uint64_t tLetters, double minScore)
{
    if (t.empty())
        return kNoMatch;
    const double L = double(q.size());
    const double N = double(t.size());
    if ((qLetters & ~tLetters) == 0) {
        if (t.size() >= q.size() && sameBytes(t.data(), q.data(), q.size()))
            return t.size() == q.size() ? 100 : 80 + (L / N) * 20;
        if (containsFrom(t, q, 1))
            return 60 + (L / N) * 20;
    }
    if (t.size() > 2 && t.size() <= q.size() && (tLetters & ~qLetters) == 0 && containsFrom(q, t, 0))
        return 50;
    if (t.front() != q.front() || (q.size() > 8 && (t.size() < 2 || t[1] != q[1])))
        return kNoMatch;
    // Only the edit-distance similarity is left: the equal, prefix and contains bonuses of
    // fuzzyMatch were ruled out above, and a word of the text that begins with the query
    // would be contained in it. The distance is at least the difference of the lengths.
    const double longer = double(std::max(q.size(), t.size()));
    const int kept = largestDistanceKept(longer, minScore);
    const size_t gap = q.size() > t.size() ? q.size() - t.size() : t.size() - q.size();
    if (kept < 0 || gap > size_t(kept))
        return kNoMatch;
    const int d = q.size() <= 64 ? levenshteinBits(q, t) : levenshteinWithin(q, t, kept);
    if (d > kept)
        return kNoMatch;
    const double score = std::min(std::max(similarity(d, longer), 0.0), 100.0);
    return score >= minScore ? score : kNoMatch;
}

double boundAscii(std::string_view q, uint64_t qLetters, size_t tLength, uint64_t tLetters, char tFirst, char tSecond)
{
    if (tLength == 0)
        return kNoMatch;
    const double L = double(q.size());
    const double N = double(tLength);
    double most = kNoMatch;
    if ((qLetters & ~tLetters) == 0 && tLength >= q.size()) {
        if (tFirst == q.front())
            most = tLength == q.size() ? 100 : 80 + (L / N) * 20;  // equal or prefix
        else if (tLength > q.size())
            most = 60 + (L / N) * 20;  // contained further in
    }
    if (tLength > 2 && tLength <= q.size() && (tLetters & ~qLetters) == 0)
        most = std::max(most, 50.0);
    if (tFirst == q.front() && (q.size() <= 8 || (tLength >= 2 && tSecond == q[1]))) {
        const double longer = std::max(L, N);
        most = std::max(most, similarity(int(std::abs(N - L)), longer));
    }
    return most;
}

} // namespace orvanta::fuzzy
