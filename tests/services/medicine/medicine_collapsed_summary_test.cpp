// The collapsed editor's lines: parts in the doctor's column order, advice on the first phase
// only, the cycle text, and the column settings that give the order.

#include "models/medicine/medicine.h"
#include "services/medicine/medicine_collapsed_summary.h"

#include <gtest/gtest.h>

using namespace orvanta;

namespace {

MedicineLineDraft twoPhases()
{
    Medicine m;
    m.id = "1";
    m.type = "Tab.";
    m.name = "Tab. Napa";
    m.dosage = "2+0+0|টি|৭ দিন||1+0+0|টি|৫ দিন";
    MedicineLineDraft d = MedicineLineRows::load(m);
    d.advice = {"খাবারের পরে", "রাতে"};
    return d;
}

QStringList flat(const QList<CollapsedPart> &parts)
{
    QStringList out;
    for (const CollapsedPart &p : parts)
        out.append(p.id + "=" + p.text);
    return out;
}

QVariantMap column(const char *id, int order, bool visible = true)
{
    return {{"id", id}, {"label", id}, {"labelBn", id}, {"width", 1.0}, {"order", order}, {"isVisible", visible}};
}

} // namespace

TEST(MedicineCollapsedSummary, PartsFollowTheColumnOrder)
{
    const MedicineLineDraft d = twoPhases();
    struct Case
    {
        const char *name;
        QStringList order;
        QStringList first;
        QStringList second;
    };
    const QStringList printDefault{"medicine", "dosage", "duration", "advice"};
    const Case cases[] = {
        {"built-in",
         MedicineCollapsedSummary::builtInOrder(),
         {"dosage=২+০+০ টি", "advice=খাবারের পরে, রাতে", "duration=৭ দিন"},
         {"dosage=তারপর ১+০+০ টি", "duration=৫ দিন"}},
        {"print default",
         printDefault,
         {"dosage=২+০+০ টি", "duration=৭ দিন", "advice=খাবারের পরে, রাতে"},
         {"dosage=তারপর ১+০+০ টি", "duration=৫ দিন"}},
        {"advice hidden",
         {"duration", "dosage", "unknown"},
         {"duration=৭ দিন", "dosage=২+০+০ টি"},
         {"duration=৫ দিন", "dosage=তারপর ১+০+০ টি"}},
        {"nothing shown", {"medicine"}, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto lines = MedicineCollapsedSummary::lines(d, "Tab.", c.order);
        ASSERT_EQ(lines.size(), 2);
        EXPECT_EQ(flat(lines.at(0)), c.first);
        EXPECT_EQ(flat(lines.at(1)), c.second);
    }
}

TEST(MedicineCollapsedSummary, BlankTextsAndNoPhasesGiveNoParts)
{
    MedicineLineDraft d = twoPhases();
    d.advice = {"   "};
    EXPECT_EQ(flat(MedicineCollapsedSummary::lines(d, "Tab.", {"advice", "duration"}).at(0)),
              QStringList{"duration=৭ দিন"});
    d.rows.clear();
    EXPECT_TRUE(MedicineCollapsedSummary::lines(d, "Tab.", MedicineCollapsedSummary::builtInOrder()).isEmpty());
    EXPECT_EQ(MedicineCollapsedSummary::cycleLine(d), "");
}

TEST(MedicineCollapsedSummary, TheCycleLineShowsOnlyWhenAPhaseRepeats)
{
    MedicineLineDraft d = twoPhases();
    d.repeatCycleCount = 3;
    EXPECT_EQ(MedicineCollapsedSummary::cycleLine(d), "");
    d.rows.last().repeatCycle = true;
    EXPECT_EQ(MedicineCollapsedSummary::cycleLine(d), "এভাবে ৩ চক্র");
    d.repeatCycleCount = 0;
    d.repeatCycleUntilValue = "২";
    EXPECT_EQ(MedicineCollapsedSummary::cycleLine(d), "এভাবে ২ মাস চলবে");
}

TEST(MedicineCollapsedSummary, FieldOrderFromTheColumnSettings)
{
    using L = QList<QVariantMap>;
    struct Case
    {
        const char *name;
        L settings;
        std::optional<QStringList> order;
    };
    QVariantMap noOrder = column("advice", 1);
    noOrder.remove("order");
    const Case cases[] = {
        {"none stored", {}, std::nullopt},
        {"sorted by order, hidden dropped",
         {column("advice", 3), column("medicine", 0), column("duration", 2, false), column("dosage", 1)},
         QStringList{"medicine", "dosage", "advice"}},
        {"visible when not said",
         {{{"id", "dosage"}, {"label", "d"}, {"labelBn", "d"}, {"width", 2}, {"order", 0}}},
         QStringList{"dosage"}},
        {"all hidden", {column("dosage", 0, false)}, std::nullopt},
        {"one unreadable entry", {column("dosage", 0), noOrder}, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MedicineCollapsedSummary::fieldOrder(c.settings), c.order);
    }
}
