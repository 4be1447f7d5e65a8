#include "utils/fuzzy_search_service.h"

#include "utils/lower_case_view.h"

#include <QVarLengthArray>

namespace orvanta {

namespace {

using lowercase::equalsAt;
using lowercase::lower;
using lowercase::startsWith;

inline bool containsLower(QStringView hay, QStringView needle) { return lowercase::contains(hay, needle); }
inline bool startsWithLower(QStringView hay, QStringView needle) { return startsWith(hay, needle); }

// Whether lower-case `lowerHay` contains `needle` (any case).
inline bool lowerContains(QStringView lowerHay, QStringView needle)
{
    for (qsizetype i = 0; i + needle.size() <= lowerHay.size(); ++i) {
        bool all = true;
        for (qsizetype j = 0; j < needle.size() && all; ++j)
            all = lowerHay[i + j].unicode() == lower(needle[j]);
        if (all)
            return true;
    }
    return false;
}

} // namespace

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
    // Lower-case comparisons on views instead of lower-cased copies: this runs once per
    // patient row on every keystroke, and an allocation per text would dominate the search.
    const QStringView q(lowerQuery);
    const double L = double(q.size());
    double best = 0;
    bool matched = false;
    for (const QString &text : texts) {
        if (text.isEmpty())
            continue;
        const QStringView t(text);
        const double N = double(t.size());
        if (t.size() == q.size() && equalsAt(t, 0, q))
            return 100;
        double candidate = -1;
        if (startsWithLower(t, q)) {
            candidate = 80 + (L / N) * 20;
            matched = true;
        } else if (containsLower(t, q)) {
            candidate = 60 + (L / N) * 20;
            matched = true;
        } else if (t.size() > 2 && lowerContains(q, t)) {
            candidate = 50;
            matched = true;
        } else if (lower(t.front()) == q.front().unicode()
                   && (q.size() <= 8 || (t.size() >= 2 && startsWithLower(t, q.left(2))))) {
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
