#pragma once
// Text rules every scribe inserter shares: cleaning a section's lines, section labels, the
// fuzzy catalogue match, the duration grammar (English digits and words, Bangla digits and
// units) and the recognition of chief-complaint detail lines ("Onset: sudden").
//
// Pure functions; no state.

#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace orvanta {

class ClinicalReferenceCatalogue;

namespace scribe_text {

struct Duration
{
    // Digits, or two numbers joined by "-" for a range.
    QString number;
    // "minute", "hour", "day", "week", "month" or "year".
    QString unit;
    // "Day(s)" and the like.
    QString displayUnit;
};

struct DetailLine
{
    QString line;
    // The complaint it belongs to; empty when unknown.
    QString target;
};

// The cleaned, non-empty lines: leading bullets, numbering and blanks go, then a section label.
QStringList scribeLines(const QString &text);
// The line without a leading "diagnosis:", "complaint -" and the like, trimmed.
QString stripScribePrefix(const QString &line);

// Lower-cased words of three or more letters or digits.
QSet<QString> matchTokens(const QString &text);
// The words as hashes, each once: matching compares a few numbers per name.
QList<size_t> tokenHashes(const QString &text);
// Jaccard overlap of the words, raised to 0.85 when one contains the other and they are of
// similar length; -1 when either has no word.
double matchScore(const QString &query, const QList<size_t> &queryTokens, const QString &lowerName,
                  const QList<size_t> &nameTokens);

// Names prepared once for matching (lower-cased, their words).
struct MatchIndex
{
    QStringList lower;
    QList<QList<size_t>> tokens;

    // A query prepared once, for asking several indexes.
    struct Query
    {
        QString lower;
        QList<size_t> tokens;
        static Query of(const QString &text);
    };

    static MatchIndex of(const QStringList &names);
    // The position of the name that best matches the query, scoring at least 0.85; the exact
    // (case-blind) name first; the first of equal scores wins. -1: none.
    int best(const QString &query) const { return best(Query::of(query)); }
    int best(const Query &query) const;
};

// bestMatch over a list, for one-off lookups.
template<typename T>
std::optional<T> bestMatch(const QString &query, const QList<T> &items, const std::function<QString(const T &)> &name)
{
    QStringList names;
    names.reserve(items.size());
    for (const auto &item : items)
        names.append(name(item));
    const int at = MatchIndex::of(names).best(query);
    return at < 0 ? std::nullopt : std::optional<T>(items.at(at));
}

// Whether `needle` occurs in `haystack` between word boundaries (letters, digits, "_").
bool containsWord(const QString &haystack, const QString &needle);

// The first duration in the text: "5 days", "2 to 3 weeks", "two or three days", "৫ দিন",
// "৩ সপ্তাহ"; none when there is none ("thirteen days" is not in the grammar).
std::optional<Duration> parseDuration(const QString &text);
// "one" .. "twelve", "fifteen" as digits; other text unchanged.
QString wordNumberToDigits(const QString &word);
QString canonicalUnit(const QString &unitWord);
QString displayUnit(const QString &canonical);

// "duration:" / "Duration -" at the start.
bool isDurationDetailLine(const QString &line);
// A chief-complaint detail line ("Onset: sudden", "Character: high grade fever"), with the
// complaint it names when it names one; none for any other line. `catalogue` may be null.
std::optional<DetailLine> parseDetailLine(const QString &line, const ClinicalReferenceCatalogue *catalogue);

// Splits at commas and at the word "and"; pieces trimmed, empty ones dropped.
QStringList splitItems(const QString &line);

} // namespace scribe_text
} // namespace orvanta

namespace orvanta::scribe_text {

// The section's display text after an insertion. While the text is still what the old items
// produce (or blank) it becomes what the new items produce; once the doctor has typed into it,
// his text stays as it is and only the new lines are appended under it.
QString mergeDisplayText(const QString &current, const QString &oldGenerated, const QString &newGenerated);

} // namespace orvanta::scribe_text
