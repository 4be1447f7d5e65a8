// Injection routes by code, and the route an injection row shows when an older row kept the
// route's code in its interval.

#include "models/medicine/injection_route.h"

#include <gtest/gtest.h>

using namespace orvanta;

TEST(InjectionRoute, CodesIgnoreCaseButNotFullStops)
{
    ASSERT_TRUE(InjectionRoute::getByCode("sc"));
    EXPECT_EQ(InjectionRoute::getByCode("sc")->label, "Subcutaneous");
    EXPECT_EQ(InjectionRoute::getByCode("SC")->labelBn, QStringLiteral("চামড়ার নিচে "));
    EXPECT_FALSE(InjectionRoute::getByCode("S.C."));
    EXPECT_FALSE(InjectionRoute::getByCode(""));
}

TEST(InjectionRoute, TheRouteShownPrefersTheRouteThenTheOlderCode)
{
    struct Case
    {
        QString route, interval;
        bool english;
        QString shown;
    };
    const QStringList remembered{QStringLiteral("নাভির চারপাশে")};
    const QList<Case> cases{
        {QStringLiteral("শিরায় "), "im", false, QStringLiteral("শিরায় ")},
        {"", "", false, ""},
        {"", "im", true, "Intramuscular"},
        {"", "im", false, QStringLiteral("মাংসে ")},
        {"", QStringLiteral("নাভির চারপাশে"), false, QStringLiteral("নাভির চারপাশে")},
        {"", "xyz", true, ""},
    };
    for (const Case &c : cases) {
        ScheduleRowData row;
        row.route = c.route;
        row.interval = c.interval;
        EXPECT_EQ(InjectionRoute::shownRoute(row, c.english, remembered), c.shown) << c.interval.toStdString();
    }
}
