#include "hoardex/hoardex.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

using namespace hoardex;
using orvanta::test::run;

TEST(HoardexSmoke, PutCloseReopen)
{
    orvanta::test::TempDir dir;
    HoardexImpl engine;
    engine.init(dir.path());
    auto box = run(engine.openBox<QString>(QStringLiteral("Notes")));
    run(box->put(HoardexKey(1), QStringLiteral("one")));
    run(box->put(HoardexKey(QStringLiteral("b")), QStringLiteral("bee")));
    EXPECT_EQ(box->get(1).value(), QStringLiteral("one"));
    run(box->close());
    auto again = run(engine.openBox<QString>(QStringLiteral("notes")));
    EXPECT_EQ(again->length(), 2);
    EXPECT_EQ(again->get(QStringLiteral("b")).value(), QStringLiteral("bee"));
    run(again->close());
}
