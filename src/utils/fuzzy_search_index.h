#pragma once
// FuzzySearchService::fuzzySearch over a list that stays, prepared once: each item's texts
// lower-cased, with their letter sets, built when an item is set and kept until it changes.
// A keystroke then rules most texts out from their letters and first letter before any
// scoring, scores the rest with the same arithmetic, and keeps the best results in a bounded
// heap. Results, scores and order are exactly those of fuzzySearch over the same texts.
//
// Not thread-safe; one thread sets items and searches.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <string>
#include <vector>

namespace orvanta {

class FuzzySearchIndex
{
public:
    // Sets the searchable texts of item `item` (0-based). Setting one past the end appends;
    // items between stay without texts (and never match).
    void set(size_t item, const QStringList &texts);
    void clear();
    size_t size() const { return m_items.size(); }

    // The items fuzzySearch(query, items, texts, threshold, maxResults) returns, in its
    // order: best score first, equal scores by item number.
    std::vector<size_t> search(const QString &query, double threshold, int maxResults) const;

private:
    // What a keystroke reads of a text, packed so that a pass over all of them stays in cache.
    struct Text
    {
        uint64_t letters = 0;  // one bit per lower-cased code unit, modulo 64
        uint32_t offset = 0;   // into m_bytes when ascii, else into m_others
        uint32_t length = 0;   // code units
        char16_t first = 0;    // the first code unit, lower-cased
        char16_t second = 0;   // the second, lower-cased (0 when there is none)
        bool ascii = false;
    };
    struct Item
    {
        uint32_t begin = 0, end = 0;  // into m_texts
    };
    struct Query;

    // The text's score when it reaches minScore, else kNoMatch.
    double scoreText(const Query &q, const Text &text, double minScore) const;
    // No score of the text can be higher (kNoMatch when it cannot score at all).
    double bound(const Query &q, const Text &text) const;
    void append(const QString &text);
    void compact();

    std::vector<Item> m_items;
    std::vector<Text> m_texts;
    std::string m_bytes;   // lower-case bytes of the ASCII texts, back to back
    QStringList m_others;  // the texts outside ASCII, as given: the shared scorer reads them
    size_t m_dead = 0;     // texts of replaced items still in m_texts
};

} // namespace orvanta
