// What a medicine added from a saved group or an AI suggestion starts with: dose codes and
// durations are read as written, never replaced by a made-up default.
#include "services/medicine_search/selection_value_rules.h"

#include <gtest/gtest.h>

using namespace orvanta;
using Duration = SelectionValueRules::Duration;

namespace {

Medicine firstLineOf(const MedicineData &row, SelectedMedicineValues values)
{
    return SelectedMedicineLines::currentLine({"1", row, 1}, values);
}

} // namespace

TEST(GroupItemValues, DoseCodesAndDurationsAsWritten)
{
    struct Case
    {
        std::optional<QString> dosage, duration;
        QList<int> codes;
        QString durationText, durationUnit, lineDuration;
    };
    const Case cases[] = {
        {"১+০+১", "১০ দিন", {1, 0, 1}, "১০", "দিন", "১০ দিন"},
        {"1+1", "2 weeks", {1, 1}, "2", "weeks", "2 weeks"},
        {std::nullopt, std::nullopt, {1, 0, 1}, "৭", "দিন", "৭ দিন"},
        // A continuing medicine stays continuing, not seven days.
        {"0+0+1", "চলবে", {0, 0, 1}, "চলবে", "চলবে", "চলবে"},
        {"0+0+1", "Continue", {0, 0, 1}, "চলবে", "চলবে", "চলবে"},
        // Words without digits are kept as the doctor wrote them.
        {"1+0+0", "as needed", {1, 0, 0}, "as needed", "", "as needed"},
    };
    for (const auto &c : cases) {
        MedicineGroupItem item("Napa", "Paracetamol", "500 mg", "Tablet", "Beximco", c.dosage, c.duration);
        const auto v = SelectionValueRules::forGroupItem(item);
        SCOPED_TRACE(c.duration.value_or("none").toStdString());
        EXPECT_EQ(v.scheduleValues, c.codes);
        EXPECT_EQ(v.scheduleCount, c.codes.size());
        EXPECT_EQ(v.durationText, c.durationText);
        EXPECT_EQ(v.durationUnit, c.durationUnit);
        EXPECT_EQ(firstLineOf(SelectionValueRules::rowForGroupItem(item), v).duration, c.lineDuration);
    }
}

TEST(AiSuggestionValues, OneSlotPerPartAndNoDoseWhenAPartDoesNotRead)
{
    struct Case
    {
        QString dosage;
        std::optional<QList<int>> codes;
    };
    const Case cases[] = {
        {"1+0+1", QList<int>{1, 0, 1}},
        {"1+1", QList<int>{1, 1}},
        {"1+0+1+1", QList<int>{1, 0, 1, 1}},
        {"১+০+১", QList<int>{1, 0, 1}},
        {"1/2+0+1/2", QList<int>{-2, 0, -2}},
        {"১/২+0+0.5", QList<int>{-2, 0, -2}},
        {"1 1/2+¾+4.5", QList<int>{-4, -3, -20}},
        {"1.25+0+0", std::nullopt},
        {"1+x+1", std::nullopt},
        {"as directed", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SelectionValueRules::readAiDose(c.dosage), c.codes) << c.dosage.toStdString();
}

TEST(AiSuggestionValues, DurationUnitsIgnoreCaseAndUnreadableStaysEmpty)
{
    struct Case
    {
        QString duration;
        Duration expected;
    };
    const Case cases[] = {
        {"7 Days", {"৭", "দিন"}},     {"2 weeks", {"২", "সপ্তাহ"}}, {"2 WEEKS", {"২", "সপ্তাহ"}},
        {"14 days", {"১৪", "দিন"}},   {"1 Month", {"১", "মাস"}},    {"3 hours", {"৩", "ঘণ্টা"}},
        {"Continue", {"", "চলবে"}},   {"ongoing", {"", "চলবে"}},    {"as needed", {"", ""}},
        {"2 fortnights", {"", ""}},   {"", {"", ""}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SelectionValueRules::readAiDuration(c.duration), c.expected) << c.duration.toStdString();
}

TEST(AiSuggestionValues, LineCarriesTheMappedDoseAndDuration)
{
    AiMedicineSuggestion s;
    s.genericName = "Amoxicillin";
    s.brandName = "Moxacil";
    s.dosageForm = "Capsule";
    s.strength = "500 mg";
    s.dosage = "1+1+1";
    s.duration = "as needed";
    s.advice = "খাবারের পরে";
    const auto v = SelectionValueRules::forAiSuggestion(s);
    const Medicine line = firstLineOf(SelectionValueRules::rowForAiSuggestion(s), v);
    EXPECT_EQ(line.type, "Cap.");
    EXPECT_EQ(line.name, "Moxacil 500 mg");
    EXPECT_EQ(line.dosage, "1+1+1");
    EXPECT_EQ(line.duration, "");
    EXPECT_EQ(line.advice, "খাবারের পরে");

    s.dosage = "1+x";
    EXPECT_FALSE(SelectionValueRules::forAiSuggestion(s).scheduleValues.has_value());
}
