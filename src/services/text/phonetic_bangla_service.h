#pragma once
// Latin phonetic writing to Bangla script by the published phonetic Bangla scheme, plus the
// suggestions offered while a doctor types (dictionary words, conjuncts, phrases).
//
// Stateless: the pattern table is built once per process, sorted longest key first, and
// shared. Every operation is synchronous, never fails and may be called from any thread.

#include "services/text/phonetic_suggestion.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvanta {

class PhoneticBanglaService
{
public:
    static const PhoneticBanglaService &instance();

    // The Bangla transliteration of `text`. Characters no key matches (blanks, Bangla, symbols
    // without a row) pass through in their normalised form. An empty text comes back unchanged.
    QString parse(const QString &text) const;

    // True when any code point lies in the Bengali block U+0980..U+09FF.
    static bool containsBangla(const QString &text);

    // At most 5 distinct Bangla strings: dictionary hit, transliteration, dictionary prefixes.
    QStringList getSuggestions(const QString &word) const;
    // At most `limit` suggestions for one token, every text once (first occurrence wins).
    QList<PhoneticSuggestion> suggestToken(const QString &token, int limit) const;
    // Suggestions for `token` that may also replace the last completed words (oldest first in
    // `previousWords`); at most 8, except that an exact phrase hit is always added.
    QList<PhoneticSuggestion> suggestPhrase(const QStringList &previousWords, const QString &token) const;
    // The Bangla of the first conjunct hint row with a Latin spelling equal to `token`.
    std::optional<QString> conjunctFor(const QString &token) const;

    // Test and bench hooks: the table as written and as used.
    struct PatternInfo
    {
        QString find;
        QString replace;
        int ruleCount = 0;
    };
    static QList<PatternInfo> rawPatterns();
    static QList<PatternInfo> sortedPatterns();

    // The word dictionary in its written order (Latin key, Bangla value).
    static const QList<std::pair<QString, QString>> &wordDictionary();

private:
    PhoneticBanglaService() = default;
};

} // namespace orvanta
