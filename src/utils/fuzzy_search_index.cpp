#include "utils/fuzzy_search_index.h"

#include "utils/fuzzy_ascii_score.h"
#include "utils/fuzzy_search_service.h"
#include "utils/lower_case_view.h"

#include <algorithm>

namespace orvanta {

struct FuzzySearchIndex::Query
{
    QString raw;
    QString lower;
    bool ascii = false;
    std::string bytes;
    uint64_t letters = 0;  // of the code units as the scorers compare them
};

void FuzzySearchIndex::set(size_t item, const QStringList &texts)
{
    if (item >= m_items.size())
        m_items.resize(item + 1);
    std::vector<Text> prepared;
    prepared.reserve(size_t(texts.size()));
    for (const QString &t : texts) {
        Text p;
        p.original = t;
        p.ascii = fuzzy::isAscii(t);
        p.letters = fuzzy::lowerUnitLetters(t);
        if (!t.isEmpty())
            p.first = lowercase::lower(t.front());
        if (p.ascii)
            p.lower = fuzzy::lowerAsciiBytes(t);
        prepared.push_back(std::move(p));
    }
    m_items[item] = std::move(prepared);
}

double FuzzySearchIndex::scoreText(const Query &q, const Text &text, double threshold) const
{
    if (text.original.isEmpty())
        return fuzzy::kNoMatch;
    if (q.ascii && text.ascii)
        return fuzzy::scoreAscii(q.bytes, q.letters, text.lower, text.letters, threshold);
    // Anything else is scored by the shared scorer, once it can score at all: a text that
    // holds every letter of the query (equal, prefix, contains), is held in it, or shares
    // its first letter (the edit distance).
    const bool mayContain = (q.letters & ~text.letters) == 0;
    const bool mayBeContained = text.original.size() > 2 && (text.letters & ~q.letters) == 0;
    if (!mayContain && !mayBeContained && text.first != q.lower.front().unicode())
        return fuzzy::kNoMatch;
    const double s = FuzzySearchService::scoreItem(q.raw, q.lower, QStringList{text.original}, threshold);
    return s >= threshold ? s : fuzzy::kNoMatch;
}

std::vector<size_t> FuzzySearchIndex::search(const QString &query, double threshold, int maxResults) const
{
    std::vector<size_t> out;
    if (query.isEmpty() || maxResults <= 0)
        return out;
    Query q;
    q.raw = query;
    q.lower = query.toLower();
    q.ascii = fuzzy::isAscii(q.lower);
    if (q.ascii)
        q.bytes = q.lower.toLatin1().toStdString();
    q.letters = fuzzy::lettersOf(q.bytes);
    if (!q.ascii)
        for (QChar c : q.lower)
            q.letters |= uint64_t(1) << (c.unicode() & 63);

    // An item's score is the best of its texts; it is kept when that reaches the threshold.
    // The heap's front is the worst kept so far; items come in order, so a later one
    // displaces it only with a strictly higher score.
    struct Hit
    {
        double score;
        size_t item;
    };
    auto better = [](const Hit &a, const Hit &b) { return a.score > b.score || (a.score == b.score && a.item < b.item); };
    std::vector<Hit> top;
    const size_t limit = size_t(maxResults);
    top.reserve(std::min(limit, m_items.size()));
    for (size_t i = 0; i < m_items.size(); ++i) {
        double best = fuzzy::kNoMatch;
        for (const Text &t : m_items[i])
            best = std::max(best, scoreText(q, t, threshold));
        if (best < 0 || best < threshold)
            continue;
        if (top.size() < limit) {
            top.push_back({best, i});
            std::push_heap(top.begin(), top.end(), better);
        } else if (best > top.front().score) {
            std::pop_heap(top.begin(), top.end(), better);
            top.back() = {best, i};
            std::push_heap(top.begin(), top.end(), better);
        }
    }
    std::sort_heap(top.begin(), top.end(), better);
    out.reserve(top.size());
    for (const Hit &h : top)
        out.push_back(h.item);
    return out;
}

} // namespace orvanta
