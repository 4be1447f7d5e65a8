#include "utils/fuzzy_search.h"

#include <QRegularExpression>

#include <algorithm>

namespace orvanta {

double FuzzySearch::score(const QString &rawQuery, const QString &rawCandidate)
{
    const QString query = rawQuery.toLower().trimmed();
    const QString candidate = rawCandidate.toLower();
    if (query.isEmpty())
        return 0;
    if (candidate.contains(query))
        return 1.0;

    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList words = query.split(blanks, Qt::SkipEmptyParts);
    int hits = 0;
    for (const QString &w : words)
        if (w.size() >= 2 && candidate.contains(w))
            ++hits;
    if (hits > 0)
        return 0.8 + 0.15 * hits / double(words.size());

    const qsizetype qn = query.size();
    if (qn < 3)
        return 0;

    // Letters of the query found in order; a run that drifts too far restarts one letter on.
    int letters = 0;
    qsizetype k = 0, j = 0;
    while (k < qn && j < candidate.size()) {
        if (query.at(k) == candidate.at(j)) {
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

    for (qsizetype i = 0; i + 1 < qn; ++i) {
        QString swapped = query;
        std::swap(swapped[i], swapped[i + 1]);
        if (candidate.contains(swapped))
            return 0.75;
    }
    for (qsizetype i = 0; i < qn; ++i) {
        QString shorter = query;
        shorter.remove(i, 1);
        if (shorter.size() >= 2 && candidate.contains(shorter))
            return 0.7;
    }
    return 0;
}

QStringList FuzzySearch::filterAndSort(const QString &query, const QStringList &texts)
{
    if (query.isEmpty())
        return texts;
    QList<std::pair<double, QString>> kept;
    for (const QString &t : texts) {
        const double s = score(query, t);
        if (s >= kCutOff)
            kept.append({s, t});
    }
    std::stable_sort(kept.begin(), kept.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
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
