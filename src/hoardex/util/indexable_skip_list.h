#pragma once
// An ordered map that also answers "which entry stands at position i", in expected
// logarithmic time: a skip list of at most 12 levels whose links record their width.
//
// Nodes are reference counted so that an iterator standing on a removed node can go on
// along that node's own links, which keep pointing where they pointed at removal.
//
// With Hashed set, a hash table beside the levels finds a key's node in one probe; the order
// must then agree with the key's == and qHash (equal exactly when it compares 0).

#include "hoardex/hoardex_error.h"

#include <QHash>
#include <QRandomGenerator>

#include <array>
#include <memory>

namespace hoardex {

template<typename K, typename V, typename Compare, bool Hashed = false>
class IndexableSkipList
{
    static constexpr int kMaxHeight = 12;

    struct Node
    {
        K key{};
        V value{};
        int levels = 0;
        std::unique_ptr<std::shared_ptr<Node>[]> next;
        std::unique_ptr<qint64[]> width;

        explicit Node(int n) : levels(n), next(new std::shared_ptr<Node>[size_t(n)]), width(new qint64[size_t(n)]())
        {
        }
    };
    using NodePtr = std::shared_ptr<Node>;

public:
    explicit IndexableSkipList(Compare cmp = Compare()) : _head(std::make_shared<Node>(kMaxHeight)), _cmp(cmp) {}
    ~IndexableSkipList() { unlinkAll(); }
    IndexableSkipList(const IndexableSkipList &) = delete;
    IndexableSkipList &operator=(const IndexableSkipList &) = delete;

    qint64 length() const { return _length; }
    int height() const { return _height; }

    // The value the key had, or none when it was new.
    std::optional<V> insert(const K &key, V value)
    {
        // Replaying a box or adding with rising keys appends: no search, no sibling walk.
        if (!_tailValid)
            rebuildTail();
        if (_length == 0 || _cmp(key, _tail[0]->key) > 0) {
            append(key, std::move(value));
            return std::nullopt;
        }
        if (Node *existing = getNode(key)) {
            V old = std::move(existing->value);
            existing->value = std::move(value);
            return old;
        }
        const int level = drawLevel();
        auto node = std::make_shared<Node>(level + 1);
        node->key = key;
        node->value = std::move(value);
        _tailValid = false;
        if constexpr (Hashed)
            _byKey.insert(key, node.get());

        Node *current = _head.get();
        for (int l = _height - 1; l >= 0; --l) {
            while (current->next[l] && _cmp(key, current->next[l]->key) >= 0)
                current = current->next[l].get();
            if (l > level) {
                if (current->next[l])
                    current->next[l]->width[l] += 1;
                continue;
            }
            if (l == 0) {
                node->width[0] = 1;
            } else {
                qint64 sum = 0;
                for (Node *n = current->next[l - 1].get(); n && _cmp(key, n->key) >= 0; n = n->next[l - 1].get())
                    sum += n->width[l - 1];
                for (int j = l; j <= level; ++j)
                    node->width[j] += sum;
                node->width[l] += 1;
            }
            node->next[l] = current->next[l];
            current->next[l] = node;
        }
        // The follower at each level now counts from the new node: it loses the distance
        // from its old predecessor to the new node, less the one position the new node adds.
        for (int l = 1; l <= level; ++l)
            if (node->next[l])
                node->next[l]->width[l] -= node->width[l] - 1;
        ++_length;
        return std::nullopt;
    }

    // The value removed, or none when the key was absent.
    std::optional<V> remove(const K &key)
    {
        Node *target = getNode(key);
        if (!target)
            return std::nullopt;
        _tailValid = false;
        // Unlinking drops the list's references to the node; hold it until we are done with it.
        NodePtr keep;
        Node *current = _head.get();
        for (int l = _height - 1; l >= 0; --l) {
            while (current->next[l] && _cmp(key, current->next[l]->key) > 0)
                current = current->next[l].get();
            if (l >= target->levels) {
                if (current->next[l])
                    current->next[l]->width[l] -= 1;
            } else {
                Q_ASSERT_X(current->next[l].get() == target, "IndexableSkipList::remove", "levels out of order");
                keep = current->next[l];
                current->next[l] = target->next[l];  // the node keeps its own links for iterators
                if (current->next[l])
                    current->next[l]->width[l] += target->width[l] - 1;
            }
        }
        if (_height == target->levels && _height > 1 && !_head->next[_height - 1])
            --_height;
        --_length;
        if constexpr (Hashed)
            _byKey.remove(key);
        return target->value;
    }

    const V *get(const K &key) const
    {
        Node *n = getNode(key);
        return n ? &n->value : nullptr;
    }
    V *get(const K &key)
    {
        Node *n = getNode(key);
        return n ? &n->value : nullptr;
    }

    const V &getAt(qint64 index) const { return getNodeAt(index)->value; }
    const K &getKeyAt(qint64 index) const { return getNodeAt(index)->key; }

    void clear()
    {
        unlinkAll();
        if constexpr (Hashed)
            _byKey.clear();
        _tailValid = false;
        _height = 1;
        _length = 0;
    }

    // A live iterator: it walks level-0 links when advanced, not when made.
    class Iterator
    {
    public:
        explicit Iterator(NodePtr start) : _current(std::move(start)) {}
        // Moves to the next entry; false at the end.
        bool moveNext()
        {
            if (!_current)
                return false;
            _current = _current->next[0];
            _started = true;
            return bool(_current);
        }
        const K &key() const { return node()->key; }
        const V &value() const { return node()->value; }

    private:
        Node *node() const
        {
            if (!_started || !_current)
                throw HoardexRangeError(QStringLiteral("No current element."));
            return _current.get();
        }
        NodePtr _current;
        bool _started = false;
    };
    Iterator iterator() const { return Iterator(_head); }

    // Range-for over the current entries (live, as Iterator).
    template<typename Fn>
    void forEach(Fn &&fn) const
    {
        Iterator it = iterator();
        while (it.moveNext())
            fn(it.key(), it.value());
    }

private:
    Node *getNode(const K &key) const
    {
        if constexpr (Hashed) {
            const auto it = _byKey.constFind(key);
            return it == _byKey.cend() ? nullptr : it.value();
        }
        Node *current = _head.get();
        Node *candidate = nullptr;
        for (int l = _height - 1; l >= 0; --l) {
            candidate = current->next[l].get();
            while (candidate && _cmp(key, candidate->key) > 0) {
                current = candidate;
                candidate = current->next[l].get();
            }
        }
        return candidate && _cmp(key, candidate->key) == 0 ? candidate : nullptr;
    }

    Node *getNodeAt(qint64 index) const
    {
        if (index < 0 || index >= _length)
            throw HoardexRangeError(QStringLiteral("RangeError (index): Invalid value: Not in inclusive range 0..%1: %2")
                                        .arg(_length - 1)
                                        .arg(index));
        Node *current = _head.get();
        Node *candidate = nullptr;
        qint64 rest = index;
        for (int l = _height - 1; l >= 0; --l) {
            candidate = current->next[l].get();
            while (candidate && rest >= candidate->width[l]) {
                rest -= candidate->width[l];
                current = candidate;
                candidate = current->next[l].get();
            }
        }
        // Only nodes before `index` are stood on; the last one looked at is the answer.
        return candidate;
    }

    // The last node of every level and its position (head = 0), found along the rightmost path.
    void rebuildTail()
    {
        Node *current = _head.get();
        qint64 pos = 0;
        for (int l = kMaxHeight - 1; l >= 0; --l) {
            while (current->next[l]) {
                current = current->next[l].get();
                pos += current->width[l];
            }
            _tail[size_t(l)] = current;
            _tailPos[size_t(l)] = pos;
        }
        _tailValid = true;
    }

    void append(const K &key, V value)
    {
        const int level = drawLevel();  // levels at and above the old height are empty: tail = head
        auto node = std::make_shared<Node>(level + 1);
        node->key = key;
        node->value = std::move(value);
        if constexpr (Hashed)
            _byKey.insert(key, node.get());
        const qint64 pos = _length + 1;
        for (int l = 0; l <= level; ++l) {
            node->width[l] = pos - _tailPos[size_t(l)];
            _tail[size_t(l)]->next[l] = node;
            _tail[size_t(l)] = node.get();
            _tailPos[size_t(l)] = pos;
        }
        ++_length;
    }

    int drawLevel()
    {
        int level = 0;
        while (level < kMaxHeight - 1 && _random.bounded(2) == 0)
            ++level;
        if (level >= _height) {
            level = _height;
            ++_height;
        }
        return level;
    }

    // Drops the links iteratively: a long chain of shared nodes must not be freed recursively.
    void unlinkAll()
    {
        for (Node *n = _head.get(); n; n = n->next[0].get())
            for (int l = 1; l < n->levels; ++l)
                n->next[l].reset();
        NodePtr chain = std::move(_head->next[0]);
        while (chain) {
            NodePtr next = std::move(chain->next[0]);
            chain = std::move(next);
        }
    }

    NodePtr _head;
    Compare _cmp;
    QRandomGenerator _random{QRandomGenerator::global()->generate()};
    int _height = 1;
    qint64 _length = 0;
    // Kept while inserts only append; any other change drops it until the next insert.
    std::array<Node *, kMaxHeight> _tail{};
    std::array<qint64, kMaxHeight> _tailPos{};
    bool _tailValid = false;
    QHash<K, Node *> _byKey;  // empty unless Hashed
};

} // namespace hoardex
