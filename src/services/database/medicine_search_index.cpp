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

int levenshtein(std::string_view a, std::string_view b)
{
    QVarLengthArray<int, 128> prev(qsizetype(b.size()) + 1), cur(qsizetype(b.size()) + 1);
    for (size_t j = 0; j <= b.size(); ++j)
        prev[qsizetype(j)] = int(j);
    for (size_t i = 0; i < a.size(); ++i) {
        cur[0] = int(i + 1);
        for (size_t j = 0; j < b.size(); ++j) {
            const int cost = a[i] == b[j] ? 0 : 1;
            cur[qsizetype(j + 1)] = std::min({prev[qsizetype(j + 1)] + 1, cur[qsizetype(j)] + 1, prev[qsizetype(j)] + cost});
        }
        std::swap(prev, cur);
    }
    return prev[qsizetype(b.size())];
}

// FuzzySearchService::scoreItem for one text, on lower-case ASCII bytes: the same tests in
// the same order and the same arithmetic, so the same doubles come out. Below `minScore`
// gives kNoMatch; a row's other text can only win over such a score, never lose to it.
double scoreAscii(std::string_view q, std::string_view t, double minScore)
{
    if (t.empty())
        return kNoMatch;
    const double L = double(q.size());
    const double N = double(t.size());
    if (t == q)
        return 100;
    if (t.starts_with(q))
        return 80 + (L / N) * 20;
    if (t.find(q) != std::string_view::npos)
        return 60 + (L / N) * 20;
    if (t.size() > 2 && q.find(t) != std::string_view::npos)
        return 50;
    if (t.front() != q.front() || (q.size() > 8 && (t.size() < 2 || t[1] != q[1])))
        return kNoMatch;
    // Only the edit-distance similarity is left: the equal, prefix and contains bonuses of
    // fuzzyMatch were ruled out above, and a word of the text that begins with the query
    // would be contained in it. The distance is at least the difference of the lengths,
    // which bounds the score from above before the distance is paid for.
    const double longer = double(std::max(q.size(), t.size()));
    const size_t gap = q.size() > t.size() ? q.size() - t.size() : t.size() - q.size();
    if ((1.0 - int(gap) / longer) * 100.0 < minScore)
        return kNoMatch;
    double score = (1.0 - levenshtein(q, t) / longer) * 100.0;
    score = std::min(score < 0 ? 0 : score, 100.0);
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
        Key key;
        key.text = lower;
        key.ascii = isAscii(lower);
        if (key.ascii) {
            key.offset = uint32_t(m_ascii.size());
            key.length = uint32_t(lower.size());
            m_ascii += lower.toLatin1().toStdString();
        }
        m_keys.push_back(std::move(key));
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
    const std::string_view all(m_ascii);
    for (uint32_t id : ids) {
        const Key &key = m_keys[id];
        double s;
        if (asciiQuery && key.ascii) {
            s = scoreAscii(q, all.substr(key.offset, key.length), minScore);
        } else {
            // Letters outside ASCII lower-case differently code unit by code unit than as a
            // whole text; the shared scorer decides those.
            s = FuzzySearchService::scoreItem(query, lowerQuery, QStringList{key.text}, minScore);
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
