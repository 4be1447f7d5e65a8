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
