#include "utils/fuzzy_search.h"
#include "utils/fuzzy_search_service.h"

#include <gtest/gtest.h>

using namespace orvanta;

namespace {
QString u(const char *s) { return QString::fromUtf8(s); }

std::vector<QString> search(const char *query, const std::vector<QString> &items, double threshold = 30, int max = 10)
{
    return FuzzySearchService::fuzzySearch<QString>(
        u(query), items, [](const QString &s) { return QStringList{s}; }, threshold, max);
}
} // namespace

TEST(FuzzySearchService, DistanceAndSimilarity)
{
    EXPECT_EQ(FuzzySearchService::levenshteinDistance(u("flaw"), u("lawn")), 2);
    EXPECT_EQ(FuzzySearchService::levenshteinDistance(QString(), u("abc")), 3);
    EXPECT_EQ(FuzzySearchService::levenshteinDistance(u("kitten"), u("sitting")), 3);
    EXPECT_EQ(FuzzySearchService::levenshteinDistance(u("Abc"), u("abc")), 1);  // callers lower-case
    EXPECT_DOUBLE_EQ(FuzzySearchService::calculateSimilarityScore(u("Abc"), u("abc")), 100);
    EXPECT_DOUBLE_EQ(FuzzySearchService::calculateSimilarityScore(u("abc"), QString()), 0);
    EXPECT_DOUBLE_EQ(FuzzySearchService::calculateSimilarityScore(u("রহিম"), u("রহিম")), 100);
}

TEST(FuzzySearchService, FuzzyMatch)
{
    const auto same = FuzzySearchService::fuzzyMatch(u("Napa"), u("napa"), 100);
    EXPECT_DOUBLE_EQ(same.score, 100);
    EXPECT_TRUE(same.isMatch);
    const auto para = FuzzySearchService::fuzzyMatch(u("para"), u("paracetamol 500"), 80);
    EXPECT_NEAR(para.score, (1 - 11.0 / 15) * 100 + 30 + 25, 1e-9);
    EXPECT_TRUE(para.isMatch);
    EXPECT_FALSE(FuzzySearchService::fuzzyMatch(QString(), u("x"), 0).isMatch);
    EXPECT_FALSE(FuzzySearchService::fuzzyMatch(u("x"), QString(), 0).isMatch);
}

TEST(FuzzySearchService, RanksItems)
{
    const std::vector<QString> drugs = {u("Amoxicillin"), u("Amlodipine"), u("Napa Extra"), u("Napa"), u(""),
                                        u("Azithromycin")};
    const auto amox = search("amox", drugs);
    ASSERT_FALSE(amox.empty());
    EXPECT_EQ(amox.front(), u("Amoxicillin"));

    // Exact beats a shorter prefix, and a shorter prefix text beats a longer one.
    const auto napa = search("napa", drugs);
    ASSERT_GE(napa.size(), 2u);
    EXPECT_EQ(napa[0], u("Napa"));
    EXPECT_EQ(napa[1], u("Napa Extra"));

    EXPECT_TRUE(search("xyz", drugs).empty());
    EXPECT_TRUE(search("", drugs).empty());
    EXPECT_EQ(search("a", drugs, 30, 2).size(), 2u);

    // A misspelling that shares the first letter is still found.
    const auto typo = search("amlodipin", drugs, 50);
    ASSERT_FALSE(typo.empty());
    EXPECT_EQ(typo.front(), u("Amlodipine"));

    // Items whose texts are all empty never match.
    const auto none = FuzzySearchService::fuzzySearch<int>(
        u("a"), {1, 2}, [](const int &) { return QStringList{QString(), QString()}; }, 0, 10);
    EXPECT_TRUE(none.empty());
}

TEST(FuzzySearchService, ScoreDetails)
{
    EXPECT_NEAR(FuzzySearchService::scoreItem(u("amox"), u("amox"), {u("Amoxicillin")}, 30), 80 + 4.0 / 11 * 20, 1e-9);
    // Long query, first letter equal but not the first two: no edit distance, no match.
    EXPECT_LT(FuzzySearchService::scoreItem(u("paracetaml"), u("paracetaml"), {u("pxracetamol")}, 0), 0);
    // The same typo with the first two letters equal is fuzzy-matched.
    EXPECT_GT(FuzzySearchService::scoreItem(u("paracetaml"), u("paracetaml"), {u("paracetamol")}, 0), 0);
    // The query containing a text longer than 2 counts at least 50.
    EXPECT_DOUBLE_EQ(FuzzySearchService::scoreItem(u("xnapa"), u("xnapa"), {u("napa")}, 30), 50);
    // Bangla and mixed scripts compare by code unit.
    EXPECT_DOUBLE_EQ(FuzzySearchService::scoreItem(u("রহিম"), u("রহিম"), {u("রহিম Uddin")}, 30), 80 + 4.0 / 10 * 20);
}

TEST(FuzzySearch, Scores)
{
    struct Case { const char *q; const char *c; double score; };
    const Case cases[] = {
        {"CBC", "complete blood count (CBC)", 1.0},
        {"blood sugar", "fasting blood glucose", 0.875},
        {"ab", "xyz", 0},
        {"hemoglobni", "hemoglobin", 0.63},
        {"abcd", "xbacd", 0.75},
        {"tsh3", "serum tsh", 0.7},
        {"lpiid", "lipid", 0.42},
        {"", "anything", 0},
        {"   ", "anything", 0},
        {"  cbc  ", "CBC", 1.0},
        {"রক্ত", "রক্তের গ্রুপ", 1.0},
        {"blood রক্ত", "রক্ত", 0.875},
    };
    for (const Case &c : cases)
        EXPECT_NEAR(FuzzySearch::score(u(c.q), u(c.c)), c.score, 1e-9) << c.q << " / " << c.c;

    const QString longText = QStringLiteral("x").repeated(5000) + QStringLiteral("lipid");
    EXPECT_DOUBLE_EQ(FuzzySearch::score(u("lipid"), longText), 1.0);
    EXPECT_DOUBLE_EQ(FuzzySearch::score(QStringLiteral("q").repeated(300), longText), 0);
}

TEST(FuzzySearch, FiltersListsAndGroups)
{
    const QStringList tests = {u("Serum TSH"), u("Lipid"), u("CBC"), u("Hemoglobin")};
    EXPECT_EQ(FuzzySearch::filterAndSort(QString(), tests), tests);
    EXPECT_TRUE(FuzzySearch::filterAndSort(u("zzzz"), tests).isEmpty());
    EXPECT_EQ(FuzzySearch::filterAndSort(u("lpiid"), tests), QStringList());  // 0.42 is under the cut-off
    EXPECT_EQ(FuzzySearch::filterAndSort(u("hemoglobni"), tests), QStringList{u("Hemoglobin")});
    EXPECT_EQ(FuzzySearch::filterAndSort(u("tsh"), tests), QStringList{u("Serum TSH")});

    const FuzzySearch::Groups groups = {{u("Blood"), {u("CBC"), u("ESR")}},
                                        {u("Hormone"), {u("Serum TSH")}},
                                        {u("Lipid"), {u("Lipid profile"), u("Serum LDL")}}};
    EXPECT_EQ(FuzzySearch::filterGroups(QString(), groups), groups);
    const auto serum = FuzzySearch::filterGroups(u("serum"), groups);
    ASSERT_EQ(serum.size(), 2);
    EXPECT_EQ(serum[0].first, u("Hormone"));
    EXPECT_EQ(serum[1], (std::pair{u("Lipid"), QStringList{u("Serum LDL")}}));
}
