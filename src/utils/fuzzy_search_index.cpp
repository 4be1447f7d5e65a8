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

void FuzzySearchIndex::append(const QString &t)
{
    Text p;
    p.ascii = fuzzy::isAscii(t);
    p.letters = fuzzy::lowerUnitLetters(t);
    p.length = uint32_t(t.size());
    if (!t.isEmpty())
        p.first = lowercase::lower(t.front());
    p.second = t.size() >= 2 ? lowercase::lower(t[1]) : 0;
    if (p.ascii) {
        p.offset = uint32_t(m_bytes.size());
        m_bytes += fuzzy::lowerAsciiBytes(t);
    } else {
        p.offset = uint32_t(m_others.size());
        m_others.append(t);
    }
    m_texts.push_back(p);
}

void FuzzySearchIndex::set(size_t item, const QStringList &texts)
{
    if (item >= m_items.size())
        m_items.resize(item + 1);
    Item &slot = m_items[item];
    m_dead += slot.end - slot.begin;
    slot.begin = uint32_t(m_texts.size());
    for (const QString &t : texts)
        append(t);
    slot.end = uint32_t(m_texts.size());
    // Replaced texts stay until they outnumber the live ones.
    if (m_dead > 1024 && m_dead > m_texts.size() / 2)
        compact();
}

void FuzzySearchIndex::compact()
{
    FuzzySearchIndex fresh;
    fresh.m_items.resize(m_items.size());
    for (size_t i = 0; i < m_items.size(); ++i) {
        fresh.m_items[i].begin = uint32_t(fresh.m_texts.size());
        for (uint32_t t = m_items[i].begin; t < m_items[i].end; ++t) {
            Text copy = m_texts[t];
            if (copy.ascii) {
                copy.offset = uint32_t(fresh.m_bytes.size());
                fresh.m_bytes.append(m_bytes, m_texts[t].offset, m_texts[t].length);
            } else {
                copy.offset = uint32_t(fresh.m_others.size());
                fresh.m_others.append(m_others[m_texts[t].offset]);
            }
            fresh.m_texts.push_back(copy);
        }
        fresh.m_items[i].end = uint32_t(fresh.m_texts.size());
    }
    *this = std::move(fresh);
}

void FuzzySearchIndex::clear()
{
    *this = FuzzySearchIndex();
}

double FuzzySearchIndex::bound(const Query &q, const Text &text) const
{
    if (text.length == 0)
        return fuzzy::kNoMatch;
    if (!text.ascii || !q.ascii)
        return 100;  // the shared scorer decides; no bound is worked out for it
    return fuzzy::boundAscii(q.bytes, q.letters, text.length, text.letters, char(text.first), char(text.second));
}

double FuzzySearchIndex::scoreText(const Query &q, const Text &text, double minScore) const
{
    if (text.length == 0)
        return fuzzy::kNoMatch;
    // Every way to score needs one of these: the text holds every letter of the query (equal,
    // prefix, contains), it is held in the query, or it shares the query's first letter (the
    // edit distance). Most texts fail all three without their bytes being read.
    const bool mayContain = (q.letters & ~text.letters) == 0;
    const bool mayBeContained = text.length > 2 && (text.letters & ~q.letters) == 0;
    if (!mayContain && !mayBeContained && text.first != q.lower.front().unicode())
        return fuzzy::kNoMatch;
    if (q.ascii && text.ascii)
        return fuzzy::scoreAscii(q.bytes, q.letters, std::string_view(m_bytes.data() + text.offset, text.length),
                                 text.letters, minScore);
    const QString &original = text.ascii ? QString::fromLatin1(m_bytes.data() + text.offset, text.length)
                                         : m_others[text.offset];
    const double s = FuzzySearchService::scoreItem(q.raw, q.lower, QStringList{original}, minScore);
    return s >= minScore ? s : fuzzy::kNoMatch;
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
        const Item &item = m_items[i];
        // Once the heap is full only a strictly higher score gets in: an item whose texts
        // cannot beat its worst is passed over, and the rest are scored against that bar,
        // which cuts the edit distances short. A score below the bar never changes a result.
        double minScore = threshold;
        if (top.size() == limit) {
            double most = fuzzy::kNoMatch;
            for (uint32_t t = item.begin; t < item.end; ++t)
                most = std::max(most, bound(q, m_texts[t]));
            if (most <= top.front().score)
                continue;
            minScore = std::max(threshold, top.front().score);
        }
        double best = fuzzy::kNoMatch;
        for (uint32_t t = item.begin; t < item.end; ++t)
            best = std::max(best, scoreText(q, m_texts[t], minScore));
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
