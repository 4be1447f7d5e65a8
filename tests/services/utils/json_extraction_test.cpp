#include "services/text/translation_service.h"
#include "utils/json_extraction.h"

#include <gtest/gtest.h>

using namespace orvanta;

namespace {
QString u(const char *s) { return QString::fromUtf8(s); }
} // namespace

TEST(JsonExtraction, Body)
{
    struct Case { const char *reply; const char *body; };
    const Case cases[] = {
        {"```json\n{\"a\": 1}\n```", "{\"a\": 1}"},
        {"```JSON \r\n[1, 2]\n```\nthanks", "[1, 2]"},
        {"```json\n{\"a\": 1", "{\"a\": 1"},
        {"Here you go: {\"a\": {\"b\": 2}} hope it helps", "{\"a\": {\"b\": 2}}"},
        {"See [note] then {\"a\": 1} end]", "[note] then {\"a\": 1} end]"},
        {"Result: {\"a\": [1, 2", "{\"a\": [1, 2"},
        {"  just prose  ", "just prose"},
        {"{\"a\": 1} trailing prose", "{\"a\": 1} trailing prose"},
        {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(extractJsonBody(u(c.reply)), u(c.body)) << c.reply;
}

TEST(JsonExtraction, Objects)
{
    EXPECT_EQ(extractJsonObjects(u(R"(first {"a": 1} then {"b": "x}y"} done)")),
              (QStringList{u(R"({"a": 1})"), u(R"({"b": "x}y"})")}));
    EXPECT_EQ(extractJsonObjects(u(R"({"q": "say \"{hi}\""} {"n": 2})")),
              (QStringList{u(R"({"q": "say \"{hi}\""})"), u(R"({"n": 2})")}));
    // A truncated last object keeps its complete members.
    EXPECT_EQ(extractJsonObjects(u(R"({"a": 1} {"x": 1, "y": [1, 2], "z": "cut)")),
              (QStringList{u(R"({"a": 1})"), u(R"({"x": 1, "y": [1, 2]})")}));
    EXPECT_EQ(extractJsonObjects(u(R"({"a": 1} {"x": "cut)")), QStringList{u(R"({"a": 1})")});
    EXPECT_TRUE(extractJsonObjects(u("no json } here")).isEmpty());
    EXPECT_EQ(repairTruncatedObject(u(R"({"a": {"b": 1, "c": 2)")), std::nullopt);
}

// A lone double quote in the prose before the objects used to switch the scan into string
// state for the rest of the reply, so none of the objects was returned.
TEST(JsonExtraction, StrayQuoteInProseDoesNotHideObjects)
{
    const QString reply = u(R"(Here are the 5" results: {"drug": "Napa"} and {"drug": "Ace"})");
    EXPECT_EQ(extractJsonObjects(reply), (QStringList{u(R"({"drug": "Napa"})"), u(R"({"drug": "Ace"})")}));
    const QString unbalanced = u(R"(He said "take {"dose": 1} {"dose": 2})");
    EXPECT_EQ(extractJsonObjects(unbalanced).size(), 2);
}

TEST(TranslationService, BanglaDates)
{
    EXPECT_EQ(TranslationService::translateDateToBangla(u("15 December 2026")), u("15 ডিসেম্বর 2026"));
    EXPECT_EQ(TranslationService::translateDateToBangla(u("15-12-2026")), u("15-12-2026"));
    EXPECT_EQ(TranslationService::translateDateToBangla(u("Monday, 15 December 2026")), u("Monday, 15 December 2026"));
    EXPECT_EQ(TranslationService::translateMonthToBangla(u("december")), u("december"));
    EXPECT_EQ(TranslationService::translateMonthToBangla(u("January")), u("জানুয\u09BCারি"));
    EXPECT_EQ(TranslationService::getBanglaWeekday(0), u(""));
    EXPECT_EQ(TranslationService::getBanglaWeekday(8), u(""));
    EXPECT_EQ(TranslationService::getBanglaWeekday(1), u("সোমবার"));
    EXPECT_EQ(TranslationService::getBanglaWeekday(7), u("রবিবার"));
    const QStringList months = TranslationService::getEnglishMonthNames();
    ASSERT_EQ(months.size(), 12);
    EXPECT_EQ(months.first(), u("January"));
    EXPECT_EQ(months.last(), u("December"));
}
