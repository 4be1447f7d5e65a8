#pragma once
// Fuzzy filtering in fractions (0..1) with a fixed cut-off of 0.5, for plain and grouped
// lists of texts. Case-insensitive; stateless.

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

namespace orvanta {

class FuzzySearch
{
public:
    static constexpr double kCutOff = 0.5;

    // 1.0 for containment, 0.8+ for contained query words, then in-order letters,
    // transposition (0.75) and deletion (0.7); 0 for an empty query.
    static double score(const QString &query, const QString &candidate);
    // Texts scoring at least 0.5, best first; an empty query gives the list unchanged.
    static QStringList filterAndSort(const QString &query, const QStringList &texts);
    // Groups (in their order) that keep at least one text; an empty query gives `groups` itself.
    using Groups = QList<std::pair<QString, QStringList>>;
    static Groups filterGroups(const QString &query, const Groups &groups);

    // The query's lower-case forms, worked out once for a whole list.
    struct PreparedQuery
    {
        QString text;                // lower-cased and trimmed
        QStringList words;           // split at runs of white space
        QStringList transpositions;  // two neighbours exchanged
        QStringList deletions;       // one character left out, at least 2 long
        QString head, tail;          // the first and the last (length - 1) / 2 characters
        explicit PreparedQuery(const QString &raw);
    };
    // score(raw, candidate) for a query prepared once.
    static double score(const PreparedQuery &query, QStringView candidate);
};

} // namespace orvanta
