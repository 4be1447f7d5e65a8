// The option and frequency memory over a preferences file of the test's own.

#include "services/medicine/frequency_memory_service.h"
#include "services/medicine/option_memory_service.h"

#include "services/config/preferences.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace orvanta::test {
namespace {

class OptionMemoryTest : public ::testing::Test
{
protected:
    void SetUp() override { Preferences::useFileForTesting(dir.file(QStringLiteral("prefs.ini"))); }

    static Preferences &prefs() { return Preferences::instance(); }
    TempDir dir;
    OptionMemoryService options{{&OptionMemoryTest::prefs}};
};

TEST_F(OptionMemoryTest, BuiltInListsStandAsTheFormsOfferThem)
{
    EXPECT_EQ(OptionLists::all().size(), 25);
    for (OptionType type : OptionLists::all())
        EXPECT_FALSE(OptionMemoryService::getDefaultOptions(type).isEmpty()) << OptionLists::name(type).toStdString();
    const QStringList inhaler = OptionMemoryService::getDefaultOptions(OptionType::inhalerUnit, true);
    EXPECT_EQ(inhaler.size(), 10);
    EXPECT_EQ(inhaler.count("puff"), 2);
    EXPECT_EQ(OptionMemoryService::getDefaultOptions(OptionType::injectionRoute).first(),
              QStringLiteral("চামড়ার নিচে "));
    EXPECT_EQ(OptionMemoryService::getDefaultOptions(OptionType::ivInfusionRate, true).size(), 19);
    EXPECT_EQ(OptionMemoryService::_getUsageKey(OptionType::tillUnit), QStringLiteral("option_usage_tillUnit"));
}

TEST_F(OptionMemoryTest, ChoicesAreOfferedMostChosenFirstWithAddedTextsAfterBuiltIns)
{
    const OptionType type = OptionType::tabletUnit;
    EXPECT_FALSE(run(options.saveCustomOption(type, "   ")));
    EXPECT_TRUE(run(options.saveCustomOption(type, " পিস ")));
    EXPECT_TRUE(run(options.saveCustomOption(type, "পিস")));
    EXPECT_TRUE(run(options.saveCustomOption(type, "টি")));
    EXPECT_EQ(run(options.getCustomOptions(type)), QStringList({"পিস", "টি"}));
    EXPECT_EQ(run(options.getAllOptions(type)), QStringList({"টি", "টা", "ট্যাবলেট", "পিস"}));

    for (int i = 0; i < 3; ++i)
        run(options.incrementUsage(type, "পিস"));
    run(options.incrementUsage(type, " টা"));
    run(options.incrementUsage(type, ""));
    EXPECT_EQ(run(options.getAllOptions(type)).first(), QStringLiteral("পিস"));
    EXPECT_EQ(run(options.getUsageCount(type)).value(" টা"), 1);
    EXPECT_EQ(run(options.getUsageCount(type)).value("টা"), 0);

    const auto rows = run(options.getAllOptionsForSettings(type));
    ASSERT_EQ(rows.size(), 4) << "an added text equal to a built-in is its built-in row";
    EXPECT_EQ(rows.first().value("text").toString(), QStringLiteral("পিস"));
    EXPECT_FALSE(rows.first().value("isDefault").toBool());
}

TEST_F(OptionMemoryTest, AStoredValueOfTheWrongShapeReadsAsNoneAndIsReplacedOnWrite)
{
    prefs().setString(OptionMemoryService::_getUsageKey(OptionType::dropUnit), "[1, 2]");
    EXPECT_TRUE(run(options.getUsageCount(OptionType::dropUnit)).isEmpty());
    run(options.incrementUsage(OptionType::dropUnit, "চাপ"));
    EXPECT_EQ(run(options.getUsageCount(OptionType::dropUnit)), (QMap<QString, int>{{"চাপ", 1}}));

    FrequencyMemoryService frequencies({&OptionMemoryTest::prefs});
    const auto rows = run(frequencies.getAllFrequenciesForSettings());
    ASSERT_EQ(rows.size(), 8);
    EXPECT_EQ(rows.first().value("text").toString(), QStringLiteral("দিনে ১ বার"));
    EXPECT_EQ(rows.first().value("usageCount").toInt(), 0);
}

} // namespace
} // namespace orvanta::test
