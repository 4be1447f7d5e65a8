#pragma once
// FuzzySearch::filterAndSort over a list that stays, prepared once: each text's letter set is
// kept from when the text is set until it changes. A keystroke rules out, from the letters
// alone, every text that cannot reach the cut-off (it lacks the query's letters, any query
// word's letters, and too many letters for the in-order, transposition and deletion rules),
// and scores only the rest. The result is exactly filterAndSort's: same texts, same order.
//
// Not thread-safe; one thread sets texts and filters.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <string>
#include <vector>

namespace orvanta {

class FuzzyFilterIndex
{
public:
    // Sets text `i` (0-based); one past the end appends.
    void set(qsizetype i, const QString &text);
    void clear();
    qsizetype size() const { return m_texts.size(); }
    const QStringList &texts() const { return m_texts; }

    // filterAndSort(query, texts()).
    QStringList filterAndSort(const QString &query) const;

private:
    // What a keystroke reads of a text, packed: the lower-case bytes of an ASCII text are
    // scored byte by byte, anything else by the shared scorer.
    struct Prepared
    {
        uint64_t letters = 0;  // one bit per lower-cased code unit, modulo 64
        uint64_t pairs = 0;    // one bit per pair of neighbouring bytes (ASCII texts)
        uint32_t offset = 0;   // into m_bytes
        uint32_t length = 0;
        bool ascii = false;
    };
    struct Query;

    QStringList m_texts;
    std::vector<Prepared> m_prepared;
    std::string m_bytes;
    size_t m_deadBytes = 0;
};

} // namespace orvanta
