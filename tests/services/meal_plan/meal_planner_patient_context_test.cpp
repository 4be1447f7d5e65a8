// Serum creatinine and height as the meal planner reads them from a prescription.
#include "services/meal_plan/meal_planner_patient_context.h"

#include <gtest/gtest.h>

using namespace orvanta;
namespace ctx = orvanta::meal_planner_patient_context;

namespace {

TEST(MealPlannerPatientContextTest, CreatinineFromInvestigations)
{
    const struct
    {
        const char *why;
        QList<QVariantMap> entries;
        std::optional<double> expected;
    } cases[] = {
        {"a creatinine test's own value", {{{"name", "S. Creatinine"}, {"value", 1.4}}}, 1.4},
        {"a text value with the mg/dL unit", {{{"name", "Serum creatinine"}, {"value", " 1.2 mg/dL "}}}, 1.2},
        {"a panel's values map",
         {{{"name", "KFT"}, {"values", QVariantMap{{"urea", 40}, {"creatinine", "2.1"}}}}},
         2.1},
        {"a test's values map value before its own value",
         {{{"name", "Creatinine"}, {"values", QVariantMap{{"value", 0.9}}}, {"value", 3.0}}},
         0.9},
        {"a panel's own value is not creatinine", {{{"name", "Renal function test"}, {"value", 1.1}}}, std::nullopt},
        {"panel names match whole words only",
         {{{"name", "Draft KFTS"}, {"values", QVariantMap{{"creatinine", 1.0}}}}},
         std::nullopt},
        {"µmol/L lies outside the mg/dL range", {{{"name", "Creatinine"}, {"value", 106}}}, std::nullopt},
        {"another unit does not read", {{{"name", "Creatinine"}, {"value", "106 umol/L"}}}, std::nullopt},
        {"unreadable text", {{{"name", "Creatinine"}, {"value", "pending"}}}, std::nullopt},
        {"below 0.1", {{{"name", "Creatinine"}, {"value", 0.05}}}, std::nullopt},
        {"an unreadable entry gives way to the next",
         {{{"name", "Creatinine"}, {"value", "high"}}, {{"name", "RFT"}, {"values", QVariantMap{{"creatinine", 1.6}}}}},
         1.6},
        {"no creatinine at all", {{{"name", "CBC"}, {"value", 12.0}}, {{"value", 1.0}}}, std::nullopt},
    };
    for (const auto &t : cases)
        EXPECT_EQ(ctx::creatinineFromInvestigations(t.entries), t.expected) << t.why;
}

TEST(MealPlannerPatientContextTest, HeightToCentimetres)
{
    const struct
    {
        QString value, unit;
        std::optional<double> cm;
    } cases[] = {
        {"5.10", "ft", 177.8},       {"5.8", "ft", 172.72},       {"5.14", "ft", 180.34} /* inches capped at 11 */,
        {"0.0", "ft", std::nullopt}, {"1.7", "m", 170.0},         {"165", "cm", 165.0},
        {"165", "", 165.0},          {"300", "cm", std::nullopt}, {"tall", "cm", std::nullopt},
        {"  ", "cm", std::nullopt},
    };
    for (const auto &t : cases) {
        const auto cm = ctx::heightToCm(t.value, t.unit);
        ASSERT_EQ(cm.has_value(), t.cm.has_value()) << t.value.toStdString() << " " << t.unit.toStdString();
        if (cm)
            EXPECT_NEAR(*cm, *t.cm, 0.01) << t.value.toStdString();
    }
    EXPECT_NEAR(ctx::heightCmFromExamString("BP 120/80, HEIGHT: 5.6 FT").value_or(0), 167.64, 0.01);
    EXPECT_FALSE(ctx::heightCmFromExamString("Height: 170 cms"));
}

} // namespace
