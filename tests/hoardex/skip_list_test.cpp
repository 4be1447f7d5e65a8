#include "hoardex/util/indexable_skip_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <random>
#include <vector>

using namespace hoardex;

namespace {

struct IntOrder
{
    int operator()(int a, int b) const { return a < b ? -1 : (a > b ? 1 : 0); }
};

using List = IndexableSkipList<int, int, IntOrder>;

std::vector<int> shuffled(int n, unsigned seed)
{
    std::vector<int> v(static_cast<size_t>(n));
    std::iota(v.begin(), v.end(), 1);
    std::shuffle(v.begin(), v.end(), std::mt19937(seed));
    return v;
}

std::vector<int> keysOf(const List &list)
{
    std::vector<int> out;
    list.forEach([&](int k, int) { out.push_back(k); });
    return out;
}

} // namespace

// Positions depend on every width being right at every level; several shuffles exercise
// many level layouts.
TEST(IndexableSkipList, PositionsAfterRandomInsertsAndRemovingEvens)
{
    for (unsigned seed : {1u, 2u, 3u, 42u, 1234u}) {
        SCOPED_TRACE(seed);
        List list;
        for (int k : shuffled(1000, seed))
            ASSERT_FALSE(list.insert(k, k * 10).has_value());
        ASSERT_EQ(list.length(), 1000);
        for (int i = 0; i < 1000; ++i) {
            ASSERT_EQ(list.getKeyAt(i), i + 1) << "position " << i;
            ASSERT_EQ(list.getAt(i), (i + 1) * 10);
        }
        std::vector<int> expected(1000);
        std::iota(expected.begin(), expected.end(), 1);
        EXPECT_EQ(keysOf(list), expected);

        for (int k : shuffled(1000, seed + 7))
            if (k % 2 == 0)
                ASSERT_EQ(list.remove(k), std::optional<int>(k * 10));
        ASSERT_EQ(list.length(), 500);
        for (int i = 0; i < 500; ++i)
            ASSERT_EQ(list.getKeyAt(i), 2 * i + 1) << "position " << i;
        EXPECT_EQ(list.get(2), nullptr);
        ASSERT_NE(list.get(3), nullptr);
        EXPECT_EQ(*list.get(3), 30);
    }
}

// Interleaved inserts and removals against an ordinary ordered map.
TEST(IndexableSkipList, MatchesOrderedMapUnderMixedChanges)
{
    std::mt19937 rng(99);
    List list;
    std::map<int, int> model;
    for (int step = 0; step < 20000; ++step) {
        const int key = int(rng() % 600);
        if (rng() % 3 == 0) {
            auto removed = list.remove(key);
            auto it = model.find(key);
            ASSERT_EQ(removed.has_value(), it != model.end());
            if (it != model.end()) {
                ASSERT_EQ(*removed, it->second);
                model.erase(it);
            }
        } else {
            auto old = list.insert(key, step);
            auto it = model.find(key);
            ASSERT_EQ(old.has_value(), it != model.end());
            model[key] = step;
        }
        ASSERT_EQ(list.length(), qint64(model.size()));
        if (step % 500 == 0) {
            qint64 i = 0;
            for (const auto &[k, v] : model) {
                ASSERT_EQ(list.getKeyAt(i), k) << "step " << step << " position " << i;
                ASSERT_EQ(list.getAt(i), v);
                ++i;
            }
        }
    }
    ASSERT_LE(list.height(), 12);
}

// Rising keys take the append path; removals (also of the last entry) and inserts in the
// middle must leave it with the right positions.
TEST(IndexableSkipList, AppendsInterleavedWithOtherChanges)
{
    std::mt19937 rng(7);
    List list;
    std::map<int, int> model;
    int next = 0;
    for (int step = 0; step < 20000; ++step) {
        const unsigned roll = rng() % 10;
        if (roll < 6) {
            next += 1 + int(rng() % 3);
            ASSERT_FALSE(list.insert(next, step).has_value());
            model[next] = step;
        } else if (roll < 8 && !model.empty()) {
            const int key = roll == 6 ? model.rbegin()->first : int(rng() % (next + 1));
            ASSERT_EQ(list.remove(key).has_value(), model.erase(key) == 1);
        } else {
            const int key = int(rng() % (next + 1));
            list.insert(key, step);
            model[key] = step;
        }
        ASSERT_EQ(list.length(), qint64(model.size()));
        if (step % 250 == 0) {
            qint64 i = 0;
            for (const auto &[k, v] : model) {
                ASSERT_EQ(list.getKeyAt(i), k) << "step " << step << " position " << i;
                ASSERT_EQ(list.getAt(i), v);
                ++i;
            }
        }
    }
}

TEST(IndexableSkipList, ReplacingAndRemovingAbsentKeys)
{
    List list;
    list.insert(5, 50);
    list.insert(3, 30);
    EXPECT_EQ(list.insert(5, 55), std::optional<int>(50));
    EXPECT_EQ(list.length(), 2);
    EXPECT_EQ(list.getAt(1), 55);

    EXPECT_FALSE(list.remove(4).has_value());
    EXPECT_EQ(list.length(), 2);
    EXPECT_EQ(keysOf(list), (std::vector<int>{3, 5}));
}

TEST(IndexableSkipList, PositionsOutsideTheListAreRangeErrors)
{
    List list;
    EXPECT_THROW(list.getAt(0), HoardexRangeError);
    EXPECT_THROW(list.getKeyAt(0), HoardexRangeError);
    list.insert(1, 1);
    list.insert(2, 2);
    EXPECT_THROW(list.getAt(2), HoardexRangeError);
    EXPECT_THROW(list.getKeyAt(-1), HoardexRangeError);
    EXPECT_EQ(list.getKeyAt(1), 2);
}

TEST(IndexableSkipList, HeightIsBoundedAndClearStartsOver)
{
    List list;
    int previous = list.height();
    for (int k = 0; k < 50000; ++k) {
        list.insert(k, k);
        ASSERT_LE(list.height(), previous + 1) << "grows by at most one level per insertion";
        previous = list.height();
    }
    EXPECT_LE(list.height(), 12);
    EXPECT_GE(list.height(), 8);  // 50000 nodes practically always reach this high

    list.clear();
    EXPECT_EQ(list.length(), 0);
    EXPECT_EQ(list.height(), 1);
    EXPECT_THROW(list.getAt(0), HoardexRangeError);
    EXPECT_EQ(list.get(7), nullptr);
    EXPECT_TRUE(keysOf(list).empty());

    list.insert(9, 90);
    list.insert(4, 40);
    EXPECT_EQ(list.getKeyAt(0), 4);
    EXPECT_EQ(list.getKeyAt(1), 9);
}

TEST(IndexableSkipList, IteratorIsLiveAndSurvivesRemovalOfItsNode)
{
    List list;
    for (int k : {1, 2, 3, 4, 5})
        list.insert(k, k * 10);

    auto it = list.iterator();
    EXPECT_THROW(it.key(), HoardexRangeError);  // before the first move
    ASSERT_TRUE(it.moveNext());
    ASSERT_TRUE(it.moveNext());
    ASSERT_EQ(it.key(), 2);

    // The node it stands on goes, then the one after it: both links stay as they were.
    list.remove(2);
    list.remove(3);
    ASSERT_TRUE(it.moveNext());
    EXPECT_EQ(it.key(), 3);
    EXPECT_EQ(it.value(), 30);
    ASSERT_TRUE(it.moveNext());
    EXPECT_EQ(it.key(), 4);

    // A node inserted after the live node it stands on is yielded.
    list.insert(6, 60);
    list.insert(4, 44);  // replacing a value is seen too
    EXPECT_EQ(it.value(), 44);
    std::vector<int> rest;
    while (it.moveNext())
        rest.push_back(it.key());
    EXPECT_EQ(rest, (std::vector<int>{5, 6}));
    EXPECT_THROW(it.key(), HoardexRangeError);  // after the end
    EXPECT_FALSE(it.moveNext());
    EXPECT_EQ(list.length(), 4);
}

TEST(IndexableSkipList, RemovedNodesHeldByAnIteratorOutliveTheList)
{
    auto list = std::make_unique<List>();
    for (int k = 0; k < 100; ++k)
        list->insert(k, k);
    auto it = list->iterator();
    ASSERT_TRUE(it.moveNext());
    list->remove(0);
    list.reset();
    EXPECT_EQ(it.key(), 0);  // still readable; sanitizers check nothing dangles
}
