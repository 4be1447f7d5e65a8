#include "utils/fuzzy_filter_index.h"

#include "utils/fuzzy_ascii_score.h"
#include "utils/fuzzy_search.h"

#include <algorithm>
#include <string_view>

namespace orvanta {

namespace {

uint64_t bitOf(QChar lowerUnit)
{
    return uint64_t(1) << (lowerUnit.unicode() & 63);
}

uint64_t pairsOf(std::string_view s)
{
    uint64_t bits = 0;
    for (size_t i = 0; i + 1 < s.size(); ++i)
        bits |= uint64_t(1) << ((uint8_t(s[i]) * 31u + uint8_t(s[i + 1])) & 63);
    return bits;
}

// The fewest query letters the in-order rule must find for its score to reach the cut-off,
// with the scorer's own arithmetic.
int hitsForCutOff(qsizetype n)
{
    for (int h = 0; h <= n; ++h) {
        const double ratio = h / double(n);
        if (ratio >= 0.6 && ratio * 0.7 >= FuzzySearch::kCutOff)
            return h;
    }
    return int(n) + 1;
}

// A needle and its pair bits: a text lacking one of its pairs cannot contain it.
struct Needle
{
    std::string bytes;
    uint64_t pairs = 0;
    explicit Needle(const QString &ascii) : bytes(ascii.toLatin1().toStdString()), pairs(pairsOf(bytes)) {}
};

bool contains(std::string_view hay, uint64_t hayPairs, const Needle &needle)
{
    if (needle.bytes.empty())
        return true;
    if ((needle.pairs & ~hayPairs) != 0 || needle.bytes.size() > hay.size())
        return false;
    return hay.find(needle.bytes) != std::string_view::npos;
}

} // namespace

// The query's forms as bytes, when the lower-cased query is ASCII.
struct FuzzyFilterIndex::Query
{
    const FuzzySearch::PreparedQuery &prepared;
    bool ascii = false;
    Needle text, head, tail;
    std::vector<Needle> words, transpositions, deletions;

    explicit Query(const FuzzySearch::PreparedQuery &pq)
        : prepared(pq), ascii(fuzzy::isAscii(pq.text)), text(pq.text), head(pq.head), tail(pq.tail)
    {
        for (const QString &w : pq.words)
            words.emplace_back(w);
        for (const QString &t : pq.transpositions)
            transpositions.emplace_back(t);
        for (const QString &d : pq.deletions)
            deletions.emplace_back(d);
    }

    // FuzzySearch::score on lower-case ASCII bytes: the same rules in the same order with the
    // same arithmetic. Each containment test first asks the pair bits.
    double score(std::string_view c, uint64_t pairs) const
    {
        const std::string &q = text.bytes;
        if (q.empty())
            return 0;
        if (contains(c, pairs, text))
            return 1.0;
        int hits = 0;
        for (const Needle &w : words)
            if (w.bytes.size() >= 2 && contains(c, pairs, w))
                ++hits;
        if (hits > 0)
            return 0.8 + 0.15 * hits / double(words.size());
        const qsizetype qn = qsizetype(q.size());
        if (qn < 3)
            return 0;
        int letters = 0;
        qsizetype k = 0, j = 0;
        const qsizetype cn = qsizetype(c.size());
        while (k < qn && j < cn) {
            if (q[size_t(k)] == c[size_t(j)]) {
                ++letters;
                ++k;
                ++j;
            } else {
                ++j;
                if (j - k > qn) {
                    ++k;
                    j = k;
                }
            }
        }
        const double ratio = letters / double(qn);
        if (ratio >= 0.6)
            return ratio * 0.7;
        if (!contains(c, pairs, head) && !contains(c, pairs, tail))
            return 0;
        for (const Needle &t : transpositions)
            if (contains(c, pairs, t))
                return 0.75;
        for (const Needle &d : deletions)
            if (contains(c, pairs, d))
                return 0.7;
        return 0;
    }
};

void FuzzyFilterIndex::set(qsizetype i, const QString &text)
{
    if (i >= m_texts.size()) {
        m_texts.resize(i + 1);
        m_prepared.resize(size_t(i) + 1);
    }
    Prepared &p = m_prepared[size_t(i)];
    m_deadBytes += p.length;
    m_texts[i] = text;
    p.letters = fuzzy::lowerUnitLetters(text);
    p.ascii = fuzzy::isAscii(text);
    p.offset = uint32_t(m_bytes.size());
    p.length = 0;
    p.pairs = 0;
    if (p.ascii) {
        const std::string lower = fuzzy::lowerAsciiBytes(text);
        m_bytes += lower;
        p.length = uint32_t(lower.size());
        p.pairs = pairsOf(lower);
    }
    // Replaced bytes stay until they outnumber the live ones.
    if (m_deadBytes > 65536 && m_deadBytes > m_bytes.size() / 2) {
        std::string packed;
        packed.reserve(m_bytes.size() - m_deadBytes);
        for (Prepared &q : m_prepared) {
            const uint32_t at = uint32_t(packed.size());
            packed.append(m_bytes, q.offset, q.length);
            q.offset = at;
        }
        m_bytes = std::move(packed);
        m_deadBytes = 0;
    }
}

void FuzzyFilterIndex::clear()
{
    m_texts.clear();
    m_prepared.clear();
    m_bytes.clear();
    m_deadBytes = 0;
}

QStringList FuzzyFilterIndex::filterAndSort(const QString &query) const
{
    if (query.isEmpty())
        return m_texts;
    const FuzzySearch::PreparedQuery prepared(query);
    const QString &q = prepared.text;
    if (q.isEmpty())
        return {};
    const Query ascii(prepared);

    // A text can reach the cut-off only if it holds every letter of the query (containment),
    // every letter of a query word of two or more (the word rule), or, for queries of three
    // or more, enough of the query's letters: the in-order rule counts found letters, and a
    // transposition or a deletion holds all letters but at most one.
    uint64_t all = 0;
    for (QChar c : q)
        all |= bitOf(c);
    std::vector<uint64_t> words;
    for (const QString &w : prepared.words) {
        if (w.size() < 2)
            continue;
        uint64_t bits = 0;
        for (QChar c : w)
            bits |= bitOf(c);
        words.push_back(bits);
    }
    const qsizetype n = q.size();
    const int needed = n >= 3 ? std::min(hitsForCutOff(n), int(n) - 1) : int(n) + 1;

    QList<std::pair<double, qsizetype>> kept;
    for (qsizetype i = 0; i < m_texts.size(); ++i) {
        const Prepared &p = m_prepared[size_t(i)];
        const uint64_t letters = p.letters;
        bool possible = (all & ~letters) == 0;
        for (size_t w = 0; !possible && w < words.size(); ++w)
            possible = (words[w] & ~letters) == 0;
        if (!possible && n >= 3) {
            int found = 0;
            for (QChar c : q)
                found += (letters & bitOf(c)) ? 1 : 0;
            possible = found >= needed;
        }
        if (!possible)
            continue;
        const double s = ascii.ascii && p.ascii ? ascii.score(std::string_view(m_bytes.data() + p.offset, p.length), p.pairs)
                                                : FuzzySearch::score(prepared, m_texts[i]);
        if (s >= FuzzySearch::kCutOff)
            kept.append({s, i});
    }
    auto higher = [](const auto &a, const auto &b) { return a.first > b.first; };
    if (!std::is_sorted(kept.begin(), kept.end(), higher))
        std::stable_sort(kept.begin(), kept.end(), higher);
    QStringList out;
    out.reserve(kept.size());
    for (const auto &[s, i] : kept)
        out.append(m_texts[i]);
    return out;
}

} // namespace orvanta
