#pragma once
// The search texts of the medicine catalogue, for the per-keystroke fuzzy searches.
//
// A row's fuzzy score depends only on its texts and the query, and a catalogue repeats the
// same brand name over its strengths and forms and the same generic over all its brands. So
// each distinct lower-case text is kept once and scored once per query, and a row's score is
// the best score of its texts. Scores and ranks are exactly those of
// FuzzySearchService::fuzzySearch over the rows' lower-case texts.
//
// Not thread-safe: one thread appends and searches (the service keeps it on the event loop).

#include <QHash>
#include <QString>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace orvanta {

class MedicineSearchIndex
{
public:
    enum Field : unsigned { Brand = 1, Generic = 2 };

    struct Hit
    {
        double score;
        size_t row;
    };

    // Appends the next row's texts, already lower-cased (QString::toLower). Rows are numbered
    // in the order they are appended, from 0.
    void append(const QString &brandLower, const QString &genericLower);
    size_t rowCount() const { return m_brandOf.size(); }

    // The rows whose best score over the texts of `fields` (Brand, Generic or both, in that
    // order) is at least `minScore`: at most `cap` of them, best first, equal scores in row
    // order. Empty for an empty query. Once `cap` rows are held, rows whose texts cannot beat
    // the worst of them are passed over unscored.
    std::vector<Hit> search(const QString &query, unsigned fields, double minScore, int cap) const;

private:
    struct Key
    {
        QString text;  // lower-case
        unsigned fields = 0;
    };
    // What the scoring loop reads of a key, packed so that a pass over every key stays in cache.
    struct AsciiKey
    {
        uint64_t letters = 0;  // one bit per byte value modulo 64: which bytes occur
        uint32_t offset = 0;   // into m_ascii
        uint32_t length = 0;
        char first = 0, second = 0;  // the first two bytes, for the score bound
        bool ascii = false;    // else the key is scored from `text`
    };
    struct Query;

    uint32_t keyId(const QString &lower, Field field);
    // The key's score when it reaches minScore, else kNoMatch.
    double scoreKey(const Query &q, uint32_t id, double minScore) const;
    // No score of the key can be higher (kNoMatch when it cannot score at all).
    double bound(const Query &q, uint32_t id) const;

    std::vector<Key> m_keys;
    std::vector<AsciiKey> m_asciiKeys;  // same ids as m_keys
    QHash<QString, uint32_t> m_idOf;
    std::string m_ascii;  // the bytes of every all-ASCII key, back to back
    std::vector<uint32_t> m_brandOf, m_genericOf;                 // per row
};

} // namespace orvanta
