#pragma once
// Fuzzy ranking in points (0..100): Levenshtein similarity plus bonuses for equality, prefixes
// and word prefixes. Case-insensitive through lower-casing; works on UTF-16 code units.
// Stateless; callable from any thread.

#include <QString>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <vector>

namespace orvanta {

struct FuzzySearchResult
{
    double score = 0;    // 0..100
    bool isMatch = false;
};

class FuzzySearchService
{
public:
    // Edit distance with unit costs; the texts are compared as given. Two rows of memory.
    static int levenshteinDistance(const QString &a, const QString &b);
    // (1 - distance / longer length) x 100 of the lower-cased texts; 0 when either is empty.
    static double calculateSimilarityScore(const QString &a, const QString &b);
    // Similarity plus 50 (equal) / 30 (prefix) / 20 (contains), plus 25 when a word of the target
    // begins with the query; capped at 100. isMatch when the score reaches `threshold`.
    static FuzzySearchResult fuzzyMatch(const QString &query, const QString &target, double threshold);

    // The items whose best text scores at least `threshold`, best first, at most `maxResults`.
    // Equal, prefix and contained texts score without an edit distance; the distance is only
    // computed for texts that share the query's first character (first two for long queries).
    template <typename T>
    static std::vector<T> fuzzySearch(const QString &query, const std::vector<T> &items,
                                      const std::function<QStringList(const T &)> &searchableTexts,
                                      double threshold, int maxResults);

    // One item's best score, or a negative value when it does not match (exposed for fuzzySearch).
    static double scoreItem(const QString &query, const QString &lowerQuery, const QStringList &texts,
                            double threshold);
};

template <typename T>
std::vector<T> FuzzySearchService::fuzzySearch(const QString &query, const std::vector<T> &items,
                                               const std::function<QStringList(const T &)> &searchableTexts,
                                               double threshold, int maxResults)
{
    if (query.isEmpty() || maxResults <= 0)
        return {};
    const QString lowerQuery = query.toLower();
    std::vector<std::pair<double, size_t>> scored;
    for (size_t i = 0; i < items.size(); ++i) {
        const double s = scoreItem(query, lowerQuery, searchableTexts(items[i]), threshold);
        if (s >= 0 && s >= threshold)
            scored.emplace_back(s, i);
    }
    const size_t keep = std::min(scored.size(), size_t(maxResults));
    auto better = [](const auto &a, const auto &b) { return a.first > b.first || (a.first == b.first && a.second < b.second); };
    std::partial_sort(scored.begin(), scored.begin() + keep, scored.end(), better);
    std::vector<T> out;
    out.reserve(keep);
    for (size_t i = 0; i < keep; ++i)
        out.push_back(items[scored[i].second]);
    return out;
}

} // namespace orvanta
