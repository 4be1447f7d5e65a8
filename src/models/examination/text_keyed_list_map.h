#pragma once
// A small map of text keys that keeps insertion order, for the quick examination state, whose
// marks, free findings and qualifiers are shown and printed in the order they were made.
// Lookups are linear: these maps hold a few dozen entries at most.

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

namespace orvanta {

template<typename V>
class TextKeyedListMap
{
public:
    using Entry = std::pair<QString, V>;

    const V *find(const QString &key) const
    {
        for (const Entry &e : _entries) {
            if (e.first == key)
                return &e.second;
        }
        return nullptr;
    }
    V *find(const QString &key)
    {
        for (Entry &e : _entries) {
            if (e.first == key)
                return &e.second;
        }
        return nullptr;
    }
    bool contains(const QString &key) const { return find(key) != nullptr; }

    // Replaces the value of an existing key in its place; a new key goes to the end.
    void insert(const QString &key, V value)
    {
        if (V *existing = find(key))
            *existing = std::move(value);
        else
            _entries.append(Entry(key, std::move(value)));
    }
    // The value under key, created at the end when missing.
    V &operator[](const QString &key)
    {
        if (V *existing = find(key))
            return *existing;
        _entries.append(Entry(key, V()));
        return _entries.last().second;
    }
    bool remove(const QString &key)
    {
        for (qsizetype i = 0; i < _entries.size(); ++i) {
            if (_entries.at(i).first == key) {
                _entries.removeAt(i);
                return true;
            }
        }
        return false;
    }

    QStringList keys() const
    {
        QStringList out;
        for (const Entry &e : _entries)
            out.append(e.first);
        return out;
    }
    qsizetype size() const { return _entries.size(); }
    bool isEmpty() const { return _entries.isEmpty(); }

    auto begin() const { return _entries.begin(); }
    auto end() const { return _entries.end(); }

    friend bool operator==(const TextKeyedListMap &a, const TextKeyedListMap &b) { return a._entries == b._entries; }

private:
    QList<Entry> _entries;
};

} // namespace orvanta
