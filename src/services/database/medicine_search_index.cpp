#include "services/database/medicine_search_index.h"

#include "utils/fuzzy_ascii_score.h"
#include "utils/fuzzy_search_service.h"

#include <QStringList>
#include <QVarLengthArray>

#include <algorithm>
#include <string_view>

namespace orvanta {

using fuzzy::isAscii;
using fuzzy::kNoMatch;
using fuzzy::lettersOf;
using fuzzy::scoreAscii;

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
            packed.first = bytes.empty() ? '\0' : bytes[0];
            packed.second = bytes.size() < 2 ? '\0' : bytes[1];
            m_ascii += bytes;
        }
        m_asciiKeys.push_back(packed);
        m_keys.push_back(Key{lower, 0});
        m_idOf.insert(lower, id);
    }
    m_keys[id].fields |= field;
    return id;
}

void MedicineSearchIndex::append(const QString &brandLower, const QString &genericLower)
{
    m_brandOf.push_back(keyId(brandLower, Brand));
    m_genericOf.push_back(keyId(genericLower, Generic));
}

// The query as every key is scored against it.
struct MedicineSearchIndex::Query
{
    QString raw;
    QString lower;
    bool ascii = false;
    std::string bytes;
    uint64_t letters = 0;
};

double MedicineSearchIndex::bound(const Query &q, uint32_t id) const
{
    const AsciiKey &key = m_asciiKeys[id];
    if (!q.ascii || !key.ascii)
        return 100;  // the shared scorer decides; no bound is worked out for it
    return fuzzy::boundAscii(q.bytes, q.letters, key.length, key.letters, key.first, key.second);
}

double MedicineSearchIndex::scoreKey(const Query &q, uint32_t id, double minScore) const
{
    const AsciiKey &key = m_asciiKeys[id];
    if (q.ascii && key.ascii)
        return scoreAscii(q.bytes, q.letters, std::string_view(m_ascii.data() + key.offset, key.length), key.letters,
                          minScore);
    // Outside ASCII, lower-casing one code unit at a time (the containment tests) and a whole
    // text at once (the edit distance) can disagree; the byte path assumes they agree, so the
    // shared scorer decides these texts.
    const double s = FuzzySearchService::scoreItem(q.raw, q.lower, QStringList{m_keys[id].text}, minScore);
    return s < minScore ? kNoMatch : s;
}

std::vector<MedicineSearchIndex::Hit> MedicineSearchIndex::search(const QString &query, unsigned fields,
                                                                  double minScore, int cap) const
{
    std::vector<Hit> top;
    if (query.isEmpty() || cap <= 0 || !(fields & (Brand | Generic)))
        return top;
    Query q;
    q.raw = query;
    q.lower = query.toLower();
    q.ascii = isAscii(q.lower);
    if (q.ascii)
        q.bytes = q.lower.toLatin1().toStdString();
    q.letters = lettersOf(q.bytes);

    // Each distinct key is scored once, when a row first needs it, against the bar of that
    // moment. The bar only rises, so a key that fell below it earlier cannot matter later.
    // Kept between calls: a search runs on every keystroke.
    static thread_local std::vector<double> scores;
    constexpr double kUnscored = -2;
    scores.assign(m_keys.size(), kUnscored);
    // Most keys cannot score at all: they lack a letter of the query, are not held in it and
    // do not share its first letter. That is settled here without a call.
    const size_t qn = q.bytes.size();
    auto cannotScore = [&](uint32_t id) {
        const AsciiKey &k = m_asciiKeys[id];
        return q.ascii && k.ascii && k.length > 0 && !((q.letters & ~k.letters) == 0 && k.length >= qn)
               && !(k.length > 2 && k.length <= qn && (k.letters & ~q.letters) == 0) && k.first != q.bytes[0];
    };
    auto scoreOf = [&](uint32_t id, double bar) {
        double &s = scores[id];
        if (s == kUnscored)
            s = cannotScore(id) ? kNoMatch : scoreKey(q, id, bar);
        return s;
    };

    // A bounded heap of the best rows so far; its front is the worst of them. Rows come in
    // order, so a later row displaces it only with a strictly higher score: once the heap is
    // full, a row whose keys cannot beat its worst is passed over unscored.
    auto better = [](const Hit &a, const Hit &b) { return a.score > b.score || (a.score == b.score && a.row < b.row); };
    const size_t limit = size_t(cap);
    top.reserve(limit);
    const bool brand = fields & Brand, generic = fields & Generic;
    const size_t rows = m_brandOf.size();
    for (size_t i = 0; i < rows; ++i) {
        double bar = minScore;
        if (top.size() == limit) {
            // A key scored already gives its score; any other its bound. A key bounded at or
            // below the worst can never matter again (the worst only rises): it is settled.
            const double worst = top.front().score;
            auto most = [&](uint32_t id) {
                double &s = scores[id];
                if (s == kUnscored && (cannotScore(id) || bound(q, id) <= worst))
                    s = kNoMatch;
                return s == kUnscored ? 100.0 : s;
            };
            if ((!brand || most(m_brandOf[i]) <= worst) && (!generic || most(m_genericOf[i]) <= worst))
                continue;
            bar = std::max(minScore, worst);
        }
        double s = kNoMatch;
        if (brand)
            s = scoreOf(m_brandOf[i], bar);
        if (generic)
            s = std::max(s, scoreOf(m_genericOf[i], bar));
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
