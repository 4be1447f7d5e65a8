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
    void clear() { m_items.clear(); }
    size_t size() const { return m_items.size(); }

    // The items fuzzySearch(query, items, texts, threshold, maxResults) returns, in its
    // order: best score first, equal scores by item number.
    std::vector<size_t> search(const QString &query, double threshold, int maxResults) const;

private:
    struct Text
    {
        QString original;
        std::string lower;  // lower-case bytes when `original` is ASCII
        uint64_t letters = 0;
        char16_t first = 0;  // the first code unit, lower-cased
        bool ascii = false;
    };
    struct Query;

    double scoreText(const Query &q, const Text &text, double threshold) const;

    std::vector<std::vector<Text>> m_items;
};

} // namespace orvanta
