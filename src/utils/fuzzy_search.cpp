#include "utils/fuzzy_search.h"

#include "utils/lower_case_view.h"

#include <QRegularExpression>

#include <algorithm>

namespace orvanta {

FuzzySearch::PreparedQuery::PreparedQuery(const QString &raw)
{
    text = raw.toLower().trimmed();
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    words = text.split(blanks, Qt::SkipEmptyParts);
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        QString swapped = text;
        std::swap(swapped[i], swapped[i + 1]);
        transpositions << swapped;
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
        QString shorter = text;
        shorter.remove(i, 1);
        if (shorter.size() >= 2)
            deletions << shorter;
    }
    const qsizetype kept = (text.size() - 1) / 2;
    head = text.left(kept);
    tail = text.right(kept);
}

double FuzzySearch::score(const PreparedQuery &pq, QStringView candidate)
{
    using lowercase::contains;
    using lowercase::lower;
    const QString &query = pq.text;
    if (query.isEmpty())
        return 0;
    if (contains(candidate, query))
        return 1.0;

    int hits = 0;
    for (const QString &w : pq.words)
        if (w.size() >= 2 && contains(candidate, w))
            ++hits;
    if (hits > 0)
        return 0.8 + 0.15 * hits / double(pq.words.size());

    const qsizetype qn = query.size();
    if (qn < 3)
        return 0;

    // Letters of the query found in order; a run that drifts too far restarts one letter on.
    int letters = 0;
    qsizetype k = 0, j = 0;
    while (k < qn && j < candidate.size()) {
        if (query.at(k).unicode() == lower(candidate[j])) {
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

    // A transposition or a deletion leaves the query's first or last (n - 1) / 2 letters as
    // they are: a candidate holding neither matches none of them.
    if (!contains(candidate, pq.head) && !contains(candidate, pq.tail))
        return 0;
    for (const QString &t : pq.transpositions)
        if (contains(candidate, t))
            return 0.75;
    for (const QString &d : pq.deletions)
        if (contains(candidate, d))
            return 0.7;
    return 0;
}

double FuzzySearch::score(const QString &rawQuery, const QString &rawCandidate)
{
    return score(PreparedQuery(rawQuery), rawCandidate);
}

QStringList FuzzySearch::filterAndSort(const QString &query, const QStringList &texts)
{
    if (query.isEmpty())
        return texts;
    const PreparedQuery prepared(query);
    QList<std::pair<double, QString>> kept;
    for (const QString &t : texts) {
        const double s = score(prepared, t);
        if (s >= kCutOff)
            kept.append({s, t});
    }
    auto higher = [](const auto &a, const auto &b) { return a.first > b.first; };
    if (!std::is_sorted(kept.begin(), kept.end(), higher))
        std::stable_sort(kept.begin(), kept.end(), higher);
    QStringList out;
    out.reserve(kept.size());
    for (const auto &[s, t] : kept)
        out.append(t);
    return out;
}

FuzzySearch::Groups FuzzySearch::filterGroups(const QString &query, const Groups &groups)
{
    if (query.isEmpty())
        return groups;
    Groups out;
    for (const auto &[name, texts] : groups) {
        QStringList filtered = filterAndSort(query, texts);
        if (!filtered.isEmpty())
            out.append({name, std::move(filtered)});
    }
    return out;
}

} // namespace orvanta
