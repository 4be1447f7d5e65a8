#include "utils/fuzzy_filter_index.h"

#include "utils/fuzzy_ascii_score.h"
#include "utils/fuzzy_search.h"

#include <algorithm>

namespace orvanta {

namespace {

uint64_t bitOf(QChar lowerUnit)
{
    return uint64_t(1) << (lowerUnit.unicode() & 63);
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

} // namespace

void FuzzyFilterIndex::set(qsizetype i, const QString &text)
{
    if (i >= m_texts.size()) {
        m_texts.resize(i + 1);
        m_letters.resize(size_t(i) + 1, 0);
    }
    m_texts[i] = text;
    m_letters[size_t(i)] = fuzzy::lowerUnitLetters(text);
}

void FuzzyFilterIndex::clear()
{
    m_texts.clear();
    m_letters.clear();
}

QStringList FuzzyFilterIndex::filterAndSort(const QString &query) const
{
    if (query.isEmpty())
        return m_texts;
    const FuzzySearch::PreparedQuery prepared(query);
    const QString &q = prepared.text;
    if (q.isEmpty())
        return {};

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
        const uint64_t letters = m_letters[size_t(i)];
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
        const double s = FuzzySearch::score(prepared, m_texts[i]);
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
