// How lines are named for the checks: the duplicate normaliser's table, and the order the
// checks receive the drugs in.
#include "models/safety/medicine_safety_names.h"

#include <gtest/gtest.h>

namespace orvanta {
namespace {

TEST(MedicineSafetyNames, DuplicateNormaliserDropsStrengthsAndSalts)
{
    const std::pair<const char *, const char *> cases[] = {
        {"Paracetamol 500 mg + Caffeine 65mg", "Paracetamol + Caffeine"},
        {"Calcium 500mg + Vitamin D 200 IU.", "Calcium + Vitamin D"},
        {"Esomeprazole 20 MG.", "Esomeprazole"},
        {"Amoxicillin (as trihydrate) 250mg/5ml", "Amoxicillin/"},
        {"Insulin 100 U/ml", "Insulin/ml"},
        {"Lidocaine 2%", "Lidocaine 2%"},
        {"Vitamin B12 1000 \u00b5g", "Vitamin B12"},
        {"  +  ", ""},
        {"Metformin   XR  500mg", "Metformin XR"},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(safety_names::normaliseGenericForDup(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
}

TEST(MedicineSafetyNames, ChecksGetNamedLinesInOrderWithTheNewDrugLast)
{
    auto line = [](QString id, QString generic, QString name) {
        Medicine m;
        m.id = id;
        m.genericName = generic;
        m.name = name;
        return m;
    };
    const QList<Medicine> lines{line("1", "Amlodipine 5 mg", "Amdocal 5 mg"), Medicine::note("n"),
                                line("2", "", "Napa"), line("3", "Losartan", ""), line("4", "amlodipine 5 mg", "")};
    EXPECT_EQ(safety_names::interactionNames(lines), (QStringList{"Amlodipine 5 mg", "Napa", "Losartan", "amlodipine 5 mg"}));
    EXPECT_EQ(safety_names::interactionNames(lines, "amlodipine 5 mg"),
              (QStringList{"Napa", "Losartan", "Amlodipine 5 mg", "amlodipine 5 mg"}));
    const auto drugs = safety_names::duplicateDrugs(lines, "losartan");
    ASSERT_EQ(drugs.size(), 4);
    EXPECT_EQ(drugs.at(0), (DuplicateCheckDrug{"Amlodipine", QString("Amdocal 5 mg")}));
    EXPECT_EQ(drugs.at(3), (DuplicateCheckDrug{"Losartan", std::nullopt}));
    EXPECT_EQ(safety_names::rowKeyList(lines), (QStringList{"1::amlodipine 5 mg", "2::napa", "3::losartan", "4::amlodipine 5 mg"}));
    EXPECT_EQ(safety_names::genericKeySet(lines).size(), 3);
}

} // namespace
} // namespace orvanta
