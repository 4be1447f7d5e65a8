// The pre-medication link rules: which targets are offered (no chain back to the source, no
// loop, at most five links), how offsets show and read (Bangla digits too), the label.
#include "models/medicine/pre_medication_link.h"

#include <gtest/gtest.h>

namespace orvanta {
namespace {

namespace pm = pre_medication;

Medicine line(const QString &id, std::optional<QString> linkedTo = std::nullopt)
{
    Medicine m;
    m.id = id;
    m.type = "Tab.";
    m.name = "Brand " + id;
    m.genericName = "Generic " + id;
    m.premedForId = linkedTo;
    return m;
}

QStringList offered(const Medicine &source, const QList<Medicine> &candidates)
{
    QStringList ids;
    for (const Medicine &m : pm::offeredTargets(source, candidates))
        ids.append(m.id);
    return ids;
}

TEST(PreMedicationLink, OnlyTargetsWhoseChainEndsSoonWithoutComingBack)
{
    const Medicine s = line("S");
    struct Case
    {
        const char *why;
        QList<Medicine> candidates;
        QStringList offered;
    };
    const Case cases[] = {
        {"A linked to B, B to the source", {line("A", "B"), line("B", "S"), line("C")}, {"C"}},
        {"a loop of two other lines", {line("A", "B"), line("B", "A"), line("C")}, {"C"}},
        {"a chain of five ending unlinked",
         {line("A", "B"), line("B", "C"), line("C", "D"), line("D", "E"), line("E")},
         {"A", "B", "C", "D", "E"}},
        {"a chain of six", {line("A", "B"), line("B", "C"), line("C", "D"), line("D", "E"), line("E", "F"), line("F")},
         {"B", "C", "D", "E", "F"}},
        {"the source itself among the candidates", {s, line("A")}, {"A"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(offered(s, c.candidates), c.offered) << c.why;
}

TEST(PreMedicationLink, OffsetsShowInTheirLargestUnitAndReadBanglaDigits)
{
    const std::tuple<int, const char *, int> shown[] = {
        {5, "min", 5}, {90, "min", 90}, {60, "hr", 1}, {120, "hr", 2}, {10080, "day", 7}, {86400, "month", 2},
        {525600, "year", 1},
    };
    for (const auto &[minutes, unit, value] : shown) {
        EXPECT_EQ(pm::unitFor(minutes), QString(unit)) << minutes;
        EXPECT_EQ(pm::displayValue(minutes, pm::unitFor(minutes)), value) << minutes;
    }
    QString error;
    EXPECT_EQ(pm::readOffset("৩০"), 30);
    EXPECT_EQ(pm::readOffset(" 45 "), 45);
    EXPECT_EQ(pm::readOffset(""), 0);
    EXPECT_EQ(pm::readOffset("half", &error), std::nullopt);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(pm::readOffset("1.5"), std::nullopt);
}

TEST(PreMedicationLink, GeneratedLabels)
{
    const Medicine target = line("T");
    EXPECT_EQ(pm::generatedText(&target, 1, "day", "before"), "Premed: 1 day before Generic T");
    EXPECT_EQ(pm::generatedText(&target, 2, "day", "after"), "Premed: 2 days after Generic T");
    EXPECT_EQ(pm::generatedText(&target, 0, "min", "with"), "Premed: with Generic T");
    EXPECT_EQ(pm::generatedText(nullptr, 5, "min", "before"), "") << "no target, no label";
}

} // namespace
} // namespace orvanta
