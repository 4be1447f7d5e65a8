// The working values of a picked medicine: seeded from a prescription line, written back from
// an edited line, and filled from remembered doses and dosage texts.
#include "services/medicine_search/selected_medicine.h"

#include "models/medicine/schedules/schedule_factory.h"

#include <gtest/gtest.h>

using namespace orvanta;

namespace {

Medicine plainLine(QString dosage, QString duration, QString quantity = {})
{
    Medicine m;
    m.id = "7";
    m.type = "Tab.";
    m.name = "Napa 500 mg";
    m.dosage = std::move(dosage);
    m.duration = std::move(duration);
    m.quantity = std::move(quantity);
    return m;
}

const SelectedMedicineItem kItem{"7", MedicineData("Tablet", "Napa", "Paracetamol", "500 mg", "Beximco", ""), 1};

} // namespace

TEST(SelectedMedicineSeed, LinesWithoutSchedulesReadTheirDoseAndDuration)
{
    struct Case
    {
        QString dosage, duration;
        std::optional<QList<int>> codes;
        QString text, unit;
    };
    const Case cases[] = {
        {"১+০+১", "৭ দিন", QList<int>{1, 0, 1}, "৭", "দিন"},
        {"1+0+1|x||y", "Continues", QList<int>{1, 0, 1}, "চলবে", "চলবে"},
        {"1||x", "", std::nullopt, "২", "দিন"},
        {"", "as needed", QList<int>{0, 0, 0}, "২", "দিন"},
    };
    for (const auto &c : cases) {
        const auto v = SelectedMedicineLines::seedFromLine(plainLine(c.dosage, c.duration));
        SCOPED_TRACE(c.dosage.toStdString());
        EXPECT_EQ(v.scheduleValues, c.codes);
        EXPECT_EQ(v.durationText, c.text);
        EXPECT_EQ(v.durationUnit, c.unit);
    }
}

TEST(SelectedMedicineSeed, AnEmptyUnitIsTheUsualPieceWord)
{
    // "টি", never the misspelt "টী".
    EXPECT_EQ(SelectedMedicineLines::seedFromLine(plainLine("1+0+1", "")).unitType, "টি");
    SelectedMedicineValues v;
    v.formType = "Tab.";
    SelectedMedicineLines::syncFromLine(kItem, v, plainLine("1+0+1", "৫ দিন"));
    EXPECT_EQ(v.unitType, "টি");
    EXPECT_EQ(v.durationText, "৫");
    EXPECT_EQ(v.durationUnit, "দিন");
}

TEST(SelectedMedicineSync, AChangedFormClearsTheUnitAndANewNameResetsTheEditor)
{
    SelectedMedicineValues v;
    v.formType = "Tab.";
    Medicine syrup = plainLine("1+0+1", "চলবে", "চামচ");
    syrup.type = "Syp.";
    EXPECT_FALSE(SelectedMedicineLines::syncFromLine(kItem, v, syrup));
    EXPECT_EQ(v.unitType, "");
    EXPECT_EQ(v.durationUnit, "চলবে");
    EXPECT_EQ(v.editorGeneration, 0);

    Medicine other = syrup;
    other.name = "Ace 500 mg";
    EXPECT_TRUE(SelectedMedicineLines::syncFromLine(kItem, v, other));
    EXPECT_EQ(v.editorGeneration, 1);
    EXPECT_EQ(v.displayName, "Ace 500 mg");
}

TEST(SelectedMedicineDose, DosageStringsFillCodesDurationAndUnit)
{
    struct Case
    {
        QString dosage;
        QList<int> codes;
        QString text, unit;
    };
    const Case cases[] = {
        {"১+০+১+০", {1, 0, 1, 0}, "২", "দিন"},
        {"2", {2, 0, 0}, "২", "দিন"},
        {"", {0, 0, 0}, "২", "দিন"},
        {"1+0+1|টি|Continues|~", {1, 0, 1}, "চলবে", "চলবে"},
        {"|চামচ|১০ দিন", {1, 0, 0}, "১০", "দিন"},
    };
    for (const auto &c : cases) {
        SelectedMedicineValues v;
        v.scheduleCount = 3;
        SelectedMedicineLines::parseDosageString(v, c.dosage);
        SCOPED_TRACE(c.dosage.toStdString());
        EXPECT_EQ(v.scheduleValues, c.codes);
        EXPECT_EQ(v.scheduleCount, c.codes.size());
        EXPECT_EQ(v.durationText, c.text);
        EXPECT_EQ(v.durationUnit, c.unit);
        EXPECT_EQ(v.dosage, c.dosage);
    }
}

TEST(SelectedMedicineDose, RememberedDoseFromAPipeStringOrScheduleData)
{
    SelectedMedicineValues v;
    v.interval = "keep";
    DoseMemory pipe;
    pipe.dosage = "1+0+1|টি|৭ দিন|~|~|মাস";
    pipe.advice = "a, , b";
    SelectedMedicineLines::applyDefaultDose(v, pipe);
    EXPECT_EQ(v.scheduleValues, (QList<int>{1, 0, 1}));
    EXPECT_EQ(v.unitType, "টি");
    EXPECT_EQ(v.durationText, "৭");
    EXPECT_EQ(v.durationUnit, "দিন");
    EXPECT_EQ(v.tillUnit, "মাস");
    EXPECT_EQ(v.interval, "keep");
    EXPECT_EQ(v.adviceItems, (QStringList{"a", "b"}));

    SelectedMedicineValues s;
    DoseMemory data;
    data.scheduleData = {QJsonObject{{"type", "tablet"}, {"timing", QJsonArray{1, 0.5, 1}}, {"unit", "টি"}},
                         QJsonObject{{"type", "tablet"}, {"timing", QJsonArray{1, 0, 0}}}};
    SelectedMedicineLines::applyDefaultDose(s, data);
    EXPECT_EQ(s.scheduleValues, (QList<int>{1, 0, 1}));
    EXPECT_EQ(s.scheduleCount, 3);
    const Medicine line = SelectedMedicineLines::currentLine(kItem, s);
    EXPECT_EQ(line.schedules.size(), 2);
}

TEST(SelectedMedicineLine, FirstLineOfAFreshPick)
{
    SelectedMedicineValues v;
    v.scheduleValues = QList<int>{0, 0, 0};
    const Medicine line = SelectedMedicineLines::firstLine(kItem, v);
    EXPECT_EQ(line.id, "7");
    EXPECT_EQ(line.type, "Tab.");
    EXPECT_EQ(line.name, "Napa 500 mg");
    EXPECT_EQ(line.composition, "Beximco");
    EXPECT_EQ(line.dosage, "");
    EXPECT_EQ(line.duration, "");
    EXPECT_EQ(line.quantity, "");
    EXPECT_EQ(line.schedules.size(), 1);
    EXPECT_EQ(v.formType, "Tab.");
}
