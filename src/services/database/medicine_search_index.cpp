#include "services/database/medicine_search_index.h"

#include "utils/fuzzy_search_service.h"

#include <QStringList>
#include <QVarLengthArray>

#include <algorithm>
#include <string_view>

namespace orvanta {

namespace {

constexpr double kNoMatch = -1;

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

// FuzzySearchService::scoreItem for one text, on lower-case ASCII bytes: the same tests in
// the same order and the same arithmetic, so the same doubles come out. Below `minScore`
// gives kNoMatch; a row's other text can only win over such a score, never lose to it.
// The letter sets skip the containment scans that cannot succeed.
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
    const int d = levenshteinWithin(q, t, kept);
    if (d > kept)
        return kNoMatch;
    const double score = std::min(std::max(similarity(d, longer), 0.0), 100.0);
    return score >= minScore ? score : kNoMatch;
}

} // namespace

uint32_t MedicineSearchIndex::keyId(const QString &lower, Field field)
{
    auto it = m_idOf.constFind(lower);
    uint32_t id;
    if (it != m_idOf.constEnd()) {
        id = *it;
    } else {
        id = uint32_t(m_keys.size());
        AsciiKey packed;
        packed.ascii = isAscii(lower);
        if (packed.ascii) {
            const std::string bytes = lower.toLatin1().toStdString();
            packed.offset = uint32_t(m_ascii.size());
            packed.length = uint32_t(bytes.size());
            packed.letters = lettersOf(bytes);
            m_ascii += bytes;
        }
        m_asciiKeys.push_back(packed);
        m_keys.push_back(Key{lower, 0});
        m_idOf.insert(lower, id);
    }
    Key &key = m_keys[id];
    if (!(key.fields & field)) {
        (field == Brand ? m_brandKeys : m_genericKeys).push_back(id);
        if (!key.fields)
            m_anyKeys.push_back(id);
        key.fields |= field;
    }
    return id;
}

void MedicineSearchIndex::append(const QString &brandLower, const QString &genericLower)
{
    m_brandOf.push_back(keyId(brandLower, Brand));
    m_genericOf.push_back(keyId(genericLower, Generic));
}

void MedicineSearchIndex::scoreKeys(const QString &query, const QString &lowerQuery, const std::vector<uint32_t> &ids,
                                    double minScore, std::vector<double> &scores) const
{
    const bool asciiQuery = isAscii(lowerQuery);
    const std::string queryBytes = asciiQuery ? lowerQuery.toLatin1().toStdString() : std::string();
    const std::string_view q(queryBytes);
    const uint64_t qLetters = lettersOf(q);
    const char *const bytes = m_ascii.data();
    for (uint32_t id : ids) {
        const AsciiKey &key = m_asciiKeys[id];
        double s;
        if (asciiQuery && key.ascii) {
            s = scoreAscii(q, qLetters, std::string_view(bytes + key.offset, key.length), key.letters, minScore);
        } else {
            // Outside ASCII, lower-casing one code unit at a time (the containment tests) and a
            // whole text at once (the edit distance) can disagree; the byte path above assumes
            // they agree, so the shared scorer decides these texts.
            s = FuzzySearchService::scoreItem(query, lowerQuery, QStringList{m_keys[id].text}, minScore);
            if (s < minScore)
                s = kNoMatch;
        }
        scores[id] = s;
    }
}

std::vector<MedicineSearchIndex::Hit> MedicineSearchIndex::search(const QString &query, unsigned fields,
                                                                  double minScore, int cap) const
{
    std::vector<Hit> top;
    if (query.isEmpty() || cap <= 0 || !(fields & (Brand | Generic)))
        return top;
    const QString lowerQuery = query.toLower();
    // Kept between calls: a search runs on every keystroke.
    static thread_local std::vector<double> scores;
    scores.resize(m_keys.size());
    const bool brand = fields & Brand, generic = fields & Generic;
    scoreKeys(query, lowerQuery, brand && generic ? m_anyKeys : brand ? m_brandKeys : m_genericKeys, minScore, scores);

    // A bounded heap of the best rows so far; its front is the worst of them. Rows come in
    // order, so a later row displaces it only with a strictly higher score.
    auto better = [](const Hit &a, const Hit &b) { return a.score > b.score || (a.score == b.score && a.row < b.row); };
    const size_t limit = size_t(cap);
    top.reserve(limit);
    const size_t rows = m_brandOf.size();
    for (size_t i = 0; i < rows; ++i) {
        double s = kNoMatch;
        if (brand)
            s = scores[m_brandOf[i]];
        if (generic)
            s = std::max(s, scores[m_genericOf[i]]);
        if (s < minScore)
            continue;
        if (top.size() < limit) {
            top.push_back({s, i});
            std::push_heap(top.begin(), top.end(), better);
        } else if (s > top.front().score) {
            std::pop_heap(top.begin(), top.end(), better);
            top.back() = {s, i};
            std::push_heap(top.begin(), top.end(), better);
        }
    }
    std::sort_heap(top.begin(), top.end(), better);
    return top;
}

} // namespace orvanta
