#include "utils/guarded.h"

#include <gtest/gtest.h>

#include <QObject>

#include <functional>
#include <memory>

using namespace orvanta;

namespace {

// Counts calls outside the object, so a call that should have been dropped shows.
class Counter : public QObject
{
public:
    void add(int n) { calls += n; }
    static inline int calls = 0;
};

} // namespace

TEST(Guarded, CallsWhileAliveAndDropsAfter)
{
    Counter::calls = 0;
    auto counter = std::make_unique<Counter>();
    Counter *raw = counter.get();
    const std::function<void(int)> member = guarded(raw, &Counter::add);
    const std::function<void(int)> lambda = guarded(raw, [](int n) { Counter::calls += 10 * n; });
    member(2);
    lambda(3);
    EXPECT_EQ(Counter::calls, 32);

    counter.reset();
    member(1);
    lambda(1);
    EXPECT_EQ(Counter::calls, 32);
}

TEST(Guarded, CopiesWatchTheSameObject)
{
    Counter::calls = 0;
    auto counter = std::make_unique<Counter>();
    const auto call = guarded(counter.get(), &Counter::add);
    const auto copy = call;
    copy(5);
    EXPECT_EQ(Counter::calls, 5);
    counter.reset();
    copy(1);
    call(1);
    EXPECT_EQ(Counter::calls, 5);
}
