// What the advice popup offers for a query: flat options, instruction groups by category, the
// create offer, and the phonetic items of romanised typing.

#include "data/advice/medicine_advice_data.h"
#include "data/advice/medicine_instruction_data.h"
#include "services/medicine/advice_options.h"

#include <gtest/gtest.h>

using namespace orvanta;

namespace {

QStringList categoriesOf(const QList<AdviceCategoryGroup> &groups)
{
    QStringList out;
    for (const AdviceCategoryGroup &g : groups)
        out.append(g.category);
    return out;
}

} // namespace

TEST(AdviceOptions, AnEmptyQueryOffersRememberedThenThreeCustomThenThreePhrasesThenEveryCategory)
{
    const AdviceOptions::Sources s{{"রাতে", "খাওয়ার পরে"}, {"c1", "c2", "রাতে", "c3", "c4"}, {}};
    const AdviceOfferings o = AdviceOptions::build("  ", s, {});
    const QStringList phrases = MedicineAdviceData::phrases();
    // "খাওয়ার পরে" is remembered already, so the phrases go one further.
    EXPECT_EQ(o.flat,
              (QStringList{"রাতে", "খাওয়ার পরে", "c1", "c2", "c3", phrases.at(0), phrases.at(2), phrases.at(3)}));
    EXPECT_EQ(categoriesOf(o.groups), MedicineInstructionData::categories());
    EXPECT_FALSE(o.create);
}

TEST(AdviceOptions, AQueryMatchesPhrasesCustomChosenAndInstructionsInBothLanguages)
{
    const AdviceOptions::Sources s{{"ignored when typing"}, {"Meal note", "other"}, {"meal plan"}};
    const AdviceOfferings o = AdviceOptions::build("MEAL", s, {});
    EXPECT_EQ(o.flat, (QStringList{"Meal note", "meal plan"}));
    // "Take before meals" and "Take after meals" match by their English text.
    ASSERT_EQ(categoriesOf(o.groups), QStringList{"timing_food"});
    EXPECT_EQ(o.groups.first().items, (QStringList{"খাবারের আগে সেবন করুন", "খাবারের পরে সেবন করুন"}));
    EXPECT_TRUE(o.create);
}

TEST(AdviceOptions, TheCreateOfferNeedsATextNothingHolds)
{
    struct Case
    {
        const char *query;
        bool create;
    };
    const AdviceOptions::Sources s{{}, {"My Line"}, {"Chosen One"}};
    const Case cases[] = {
        {"my line", false},
        {"CHOSEN ONE", false},
        {"খাওয়ার আগে", false},
        {"my", true},
        {"", false},
        // Instruction texts do not count.
        {"পুরো কোর্স শেষ করুন", true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(AdviceOptions::build(QString::fromUtf8(c.query), s, {}).create, c.create) << c.query;
}

TEST(AdviceOptions, PhoneticItemsTakeOverMatchingOptionsAndFindTheirPhrasesAndInstructions)
{
    const QStringList phonetic{"খাবার", "খাওয়ার পরে"};
    const AdviceOfferings o = AdviceOptions::build("khabar", {}, phonetic);
    // Phrases holding a phonetic text are offered, except the one the panel itself offers.
    EXPECT_FALSE(o.flat.contains("খাওয়ার পরে"));
    EXPECT_TRUE(o.flat.contains("খাবারের সাথে"));
    QStringList flat = o.flat;
    EXPECT_EQ(flat.removeDuplicates(), 0);
    ASSERT_FALSE(o.groups.isEmpty());
    EXPECT_EQ(o.groups.first().items, (QStringList{"খাবারের আগে সেবন করুন", "খাবারের পরে সেবন করুন"}));

    struct Case
    {
        const char *query;
        QStringList suggestions;
        QStringList items;
    };
    const Case cases[] = {
        {"", {"x"}, {}},
        {"খা", {"x"}, {}},
        {"kha", {"খা", "", "খা", "খাঁ", "a", "b", "c", "d"}, {"খা", "খাঁ", "a", "b", "c"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(AdviceOptions::phoneticItems(QString::fromUtf8(c.query), c.suggestions), c.items) << c.query;
}

TEST(AdviceOptions, AChosenCategoryShowsOnlyItsGroupOrNothing)
{
    const QList<AdviceCategoryGroup> groups{{"timing_food", {"a"}}, {"storage", {"b"}}};
    EXPECT_EQ(AdviceOptions::shownGroups(groups, std::nullopt), groups);
    EXPECT_EQ(AdviceOptions::shownGroups(groups, QString("storage")), QList<AdviceCategoryGroup>{groups.at(1)});
    EXPECT_TRUE(AdviceOptions::shownGroups(groups, QString("lifestyle")).isEmpty());
}
