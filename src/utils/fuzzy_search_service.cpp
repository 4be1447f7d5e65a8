#include "utils/fuzzy_search_service.h"

#include <QVarLengthArray>

namespace orvanta {

int FuzzySearchService::levenshteinDistance(const QString &a, const QString &b)
{
    if (a == b)
        return 0;
    if (a.isEmpty())
        return int(b.size());
    if (b.isEmpty())
        return int(a.size());
    const qsizetype m = b.size();
    QVarLengthArray<int, 64> prev(m + 1), cur(m + 1);
    for (qsizetype j = 0; j <= m; ++j)
        prev[j] = int(j);
    for (qsizetype i = 0; i < a.size(); ++i) {
        cur[0] = int(i + 1);
        const QChar ca = a.at(i);
        for (qsizetype j = 0; j < m; ++j) {
            const int cost = ca == b.at(j) ? 0 : 1;
            cur[j + 1] = std::min({prev[j + 1] + 1, cur[j] + 1, prev[j] + cost});
        }
        std::swap(prev, cur);
    }
    return prev[m];
}

double FuzzySearchService::calculateSimilarityScore(const QString &a, const QString &b)
{
    if (a.isEmpty() || b.isEmpty())
        return 0;
    const QString la = a.toLower();
    const QString lb = b.toLower();
    const double longer = double(std::max(la.size(), lb.size()));
    const double score = (1.0 - levenshteinDistance(la, lb) / longer) * 100.0;
    return score < 0 ? 0 : score;
}

FuzzySearchResult FuzzySearchService::fuzzyMatch(const QString &query, const QString &target, double threshold)
{
    if (query.isEmpty() || target.isEmpty())
        return {0, false};
    const QString q = query.toLower();
    const QString t = target.toLower();
    double score = calculateSimilarityScore(q, t);
    if (t == q)
        score += 50;
    else if (t.startsWith(q))
        score += 30;
    else if (t.contains(q))
        score += 20;
    const QStringList words = t.split(QLatin1Char(' '));
    const bool wordPrefix = std::any_of(words.cbegin(), words.cend(), [&q](const QString &w) { return w.startsWith(q); });
    if (wordPrefix)
        score += 15 + 10;
    score = std::min(score, 100.0);
    return {score, score >= threshold};
}

double FuzzySearchService::scoreItem(const QString &query, const QString &lowerQuery, const QStringList &texts,
                                     double threshold)
{
    const double L = double(lowerQuery.size());
    double best = 0;
    bool matched = false;
    for (const QString &text : texts) {
        if (text.isEmpty())
            continue;
        const QString t = text.toLower();
        const double N = double(t.size());
        if (t == lowerQuery)
            return 100;
        double candidate = -1;
        if (t.startsWith(lowerQuery)) {
            candidate = 80 + (L / N) * 20;
            matched = true;
        } else if (t.contains(lowerQuery)) {
            candidate = 60 + (L / N) * 20;
            matched = true;
        } else if (lowerQuery.contains(t) && t.size() > 2) {
            candidate = 50;
            matched = true;
        } else if (t.at(0) == lowerQuery.at(0)
                   && (lowerQuery.size() <= 8 || t.startsWith(QStringView(lowerQuery).left(2)))) {
            const FuzzySearchResult r = fuzzyMatch(query, text, threshold);
            if (r.score > best) {
                best = r.score;
                matched = r.isMatch;
            }
            continue;
        }
        if (candidate > best)
            best = candidate;
    }
    return matched ? best : -1;
}

} // namespace orvanta
