// Advice translation: the chosen language is kept for every doctor, blank lines are never
// sent, and an answer is taken only line for line.
#include "services/advice/advice_translation_service.h"

#include "services/config/preferences.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

namespace orvanta::test {
namespace {

TEST(AdviceTranslation, TheChosenLanguageIsKeptAndUnknownCodesReadAsBengali)
{
    TempDir dir;
    Preferences::useFileForTesting(dir.file("prefs.ini"));
    Preferences &prefs = Preferences::instance();
    AdviceTranslationService service({prefs, nullptr});
    EXPECT_EQ(service.savedLanguage().code, "bn");
    service.saveLanguage("hi");
    EXPECT_EQ(service.savedLanguage().nativeName, "हिन्दी");
    EXPECT_EQ(prefs.getString("advice_translate_lang"), QString("hi"));
    EXPECT_EQ(AdviceTranslationService::byCode("xx").code, "bn");
    EXPECT_EQ(AdviceTranslationService::languages().size(), 5);
}

TEST(AdviceTranslation, OnlyALineForLineAnswerIsTaken)
{
    TempDir dir;
    Preferences::useFileForTesting(dir.file("prefs.ini"));
    Preferences &prefs = Preferences::instance();
    QStringList asked;
    std::optional<QStringList> answer;
    AdviceTranslationService service(
        {prefs, [&](QStringList lines, AdviceLanguage) -> QCoro::Task<std::optional<QStringList>> {
             asked = lines;
             co_return answer;
         }});
    const auto en = AdviceTranslationService::byCode("en");

    answer = QStringList{"Drink water ", "Rest"};
    EXPECT_EQ(run(service.translateLines({" পানি খাবেন ", "", "   ", "বিশ্রাম"}, en)), (QStringList{"Drink water", "Rest"}));
    EXPECT_EQ(asked, (QStringList{"পানি খাবেন", "বিশ্রাম"}));

    struct Case
    {
        const char *why;
        std::optional<QStringList> answer;
    };
    const Case refused[] = {
        {"one line short", QStringList{"Drink water"}},
        {"an empty line", QStringList{"Drink water", "  "}},
        {"no answer", std::nullopt},
    };
    for (const Case &c : refused) {
        answer = c.answer;
        EXPECT_EQ(run(service.translateLines({"পানি খাবেন", "বিশ্রাম"}, en)), std::nullopt) << c.why;
    }
    asked.clear();
    EXPECT_EQ(run(service.translateLines({" ", ""}, en)), std::nullopt);
    EXPECT_TRUE(asked.isEmpty()) << "nothing to translate asks nothing";
}

} // namespace
} // namespace orvanta::test
