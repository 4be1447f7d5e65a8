// Dosage-form vocabulary and schedules built from editor rows.

#include <gtest/gtest.h>

#include "models/json_error.h"
#include "models/medicine/schedules/inhaler_schedule.h"
#include "models/medicine/schedules/injection_iv_schedule.h"
#include "models/medicine/schedules/insulin_schedule.h"
#include "models/medicine/schedules/nasal_schedule.h"
#include "models/medicine/schedules/patch_schedule.h"
#include "models/medicine/schedules/schedule_factory.h"
#include "models/medicine/schedules/suppository_schedule.h"
#include "models/medicine/schedules/syrup_schedule.h"
#include "models/medicine/schedules/tablet_schedule.h"
#include "models/medicine/schedules/schedule_row_data.h"

namespace orvanta {
namespace {

TEST(ScheduleFormCode, MapsEachFormToItsScheduleType)
{
    const struct
    {
        const char *type;
        QStringList forms;
    } cases[] = {
        {"tablet", {"Tab.", "Tab", "TAB", "Cap.", "Capsule", "", "Unknown", "Softgel Cap.", "Soft Gelatin Capsule",
                    "Implant"}},
        {"syrup", {"Syp.", "Syrup", "Susp.", "Suspension", "Solution", "Sachet", "Powder", "Mouthwash", "Gargle"}},
        {"injection", {"Inj.", "SC", "IM", "sc.", "IM/IV", "id injection"}},
        {"injection_iv", {"IV", "iv", "iv.", "IV Infusion", "Saline", "Microburette", "Syringe Pump", "Infusion"}},
        {"insulin", {"Insulin", "Insulin Inj.", "Insulin Pen"}},
        // Drops of the catalogue take the drop panel, and their schedules follow it.
        {"nasal", {"Eye Drops", "Ear Drops", "Nasal Spray", "Nasal Drops", "Eye/Ear Drops", "Opthalmic Solution",
                   "Otic Solution", "Drops", "Oral Drops", "Drop", "Eye Oint.", "Ear Cream"}},
        {"inhaler", {"Inhaler", "Nebulizer", "Respules", "Rotacap", "Aerosol", "Inhalation Solution"}},
        {"suppository", {"Supp.", "Suppository", "Vaginal Pessary", "Enema"}},
        {"patch", {"Patch", "Transdermal Patch"}},
        // Keywords count only at a word's start: "Clear Gel" is no ear form, "Scalp" no route.
        {"topical", {"Cream", "Oint.", "Gel", "Lotion", "Scalp lotion", "Shampoo", "Clear Gel", "Topical Spray"}},
    };
    for (const auto &c : cases) {
        for (const QString &form : c.forms)
            EXPECT_EQ(ScheduleFactory::getScheduleTypeFromFormCode(form), QString::fromLatin1(c.type))
                << form.toStdString();
    }
}

TEST(ScheduleRow, EmptyTabletRowGivesEditorDefaults)
{
    const auto s = ScheduleFactory::fromRowData({}, "Tab.");
    ASSERT_EQ(s->type(), "tablet");
    const auto &f = static_cast<const TabletSchedule &>(*s).fields();
    EXPECT_EQ(f.timing, (QList<double>{1, 0, 1}));
    EXPECT_EQ(f.scheduleCount, 3);
    EXPECT_EQ(f.unit, "টি");
    EXPECT_TRUE(f.customTexts.isEmpty());
    EXPECT_EQ(s->durationValue(), "১");
    EXPECT_EQ(s->durationUnit(), "দিন");
    EXPECT_EQ(s->tillUnit(), "মাস");
    EXPECT_EQ(s->evabeUnit(), "মাস");
    EXPECT_EQ(s->frequencyType(), ScheduleFrequencyType::daily);
    EXPECT_EQ(s->intervalDays(), 2);
    EXPECT_EQ(s->sequence(), 0);
    EXPECT_EQ(s->foodRelation(), FoodRelation::none);
}

TEST(ScheduleRow, GridIsPaddedOnACopyAndCountRaisedToThree)
{
    const QVariantList cells{1};
    QVariantMap row{{"scheduleValues", cells}, {"scheduleCount", 1}};
    const auto s = ScheduleFactory::fromRowData(row, "Tab.");
    EXPECT_EQ(static_cast<const TabletSchedule &>(*s).fields().timing, (QList<double>{1, 0, 0}));
    EXPECT_EQ(static_cast<const TabletSchedule &>(*s).fields().scheduleCount, 3);
    EXPECT_EQ(row.value("scheduleValues").toList(), cells);

    row["scheduleValues"] = QVariantList{1, 0, 1, 1};
    row["scheduleCount"] = 4;
    const auto four = ScheduleFactory::fromRowData(row, "Syrup");
    EXPECT_EQ(static_cast<const SyrupSchedule &>(*four).fields().timing, (QList<double>{1, 0, 1, 1}));
    EXPECT_EQ(static_cast<const SyrupSchedule &>(*four).fields().unit, "চামচ");

    // Insulin keeps its cells as given.
    const auto insulin = ScheduleFactory::fromRowData({{"scheduleValues", QVariantList{8}}}, "Insulin");
    EXPECT_EQ(static_cast<const InsulinSchedule &>(*insulin).fields().timing, QList<double>{8});
}

TEST(ScheduleRow, EditorRowMapRoundTripsThroughTheFactory)
{
    ScheduleRowData data;
    data.scheduleValues = {-8, 0, 2};
    data.unitType = "টি";
    data.durationValue = "১০";
    data.durationUnit = "দিন";
    data.interval = " 1, 3,x,-2, ";
    data.frequencyType = ScheduleFrequencyType::weekdays;
    data.foodRelation = FoodRelation::fasting;
    data.sequence = 1;
    data.showEvabeOnPrint = true;
    data.positionInstruction = "শুয়ে";
    QVariantMap row = data.toMap();
    EXPECT_EQ(row.value("daysOfWeek").toList(), (QVariantList{1, 3}));
    EXPECT_FALSE(row.value("rateNumeric").isValid());
    row.insert("customTexts", QVariantMap{{"0", "জ্বর হলে"}});

    const auto s = ScheduleFactory::fromRowData(row, "Tab.");
    EXPECT_EQ(s->getDisplayString(), "জ্বর হলে+০+২ টি");
    EXPECT_EQ(s->getDurationString(), "১০ দিন (সোম-বুধ)");
    EXPECT_EQ(s->intervalPattern(), " 1, 3,x,-2, "); // weekdays come from "daysOfWeek" only
    EXPECT_FALSE(s->hasInterval());
    EXPECT_EQ(s->frequencyType(), ScheduleFrequencyType::weekdays);
    EXPECT_EQ(s->foodRelation(), FoodRelation::fasting);
    EXPECT_EQ(s->positionInstruction(), "শুয়ে");
    EXPECT_TRUE(s->showEvabe());
    EXPECT_EQ(s->sequence(), 1);

    // Not a weekday phase: no weekdays, whatever the interval says.
    data.frequencyType = ScheduleFrequencyType::daily;
    EXPECT_FALSE(data.toMap().value("daysOfWeek").isValid());
}

TEST(ScheduleRow, IntervalAndTextClassRules)
{
    EXPECT_TRUE(ScheduleFactory::fromRowData({{"interval", "পর পর"}}, "Tab.")->hasInterval());
    const auto notAlternate = ScheduleFactory::fromRowData({{"interval", "১ দিন পর পর"}}, "Tab.");
    EXPECT_FALSE(notAlternate->hasInterval());
    EXPECT_EQ(notAlternate->intervalPattern(), "১ দিন পর পর");

    const auto inhaler = ScheduleFactory::fromRowData({{"interval", ""}}, "Inhaler");
    EXPECT_EQ(static_cast<const InhalerSchedule &>(*inhaler).fields().device, "");
    const auto rotacap = ScheduleFactory::fromRowData({{"interval", "Rotahaler"}}, "Rotacap");
    EXPECT_EQ(static_cast<const InhalerSchedule &>(*rotacap).fields().device, "Rotahaler");
    EXPECT_EQ(rotacap->intervalPattern(), "Rotahaler");

    const auto supp = ScheduleFactory::fromRowData(
        {{"dosageText", ""}, {"quantity", ""}, {"unitType", ""}, {"route", ""}}, "Supp.");
    EXPECT_EQ(static_cast<const SuppositorySchedule &>(*supp).fields(),
              SuppositorySchedule::Fields({std::nullopt, "মলদ্বারে", "১", "টি"}));

    const auto rateUnit = [](const QVariantMap &row) {
        return static_cast<const InjectionIVSchedule &>(*ScheduleFactory::fromRowData(row, "IV Infusion"))
            .fields()
            .rateUnit;
    };
    EXPECT_EQ(rateUnit({{"rateUnitName", "dropsPerMin"}}), InfusionRateUnit::dropsPerMin);
    EXPECT_EQ(rateUnit({{"rateUnitName", "DropsPerMin"}}), InfusionRateUnit::mlPerHr);
    EXPECT_EQ(rateUnit({}), std::nullopt);

    const auto patch = ScheduleFactory::fromRowData({{"wearDurationHrs", 24}}, "Patch");
    EXPECT_EQ(static_cast<const PatchSchedule &>(*patch).fields(), PatchSchedule::Fields({24, 0, true}));
}

// Eye and ear forms share the drop schedule but must never print "both nostrils",
// and a pessary must never print the rectal route.
TEST(ScheduleRow, FormAwareDefaultsNeverPrintTheWrongSite)
{
    const QString nose = QStringLiteral("উভয় নাকে");
    for (const char *form : {"Eye Drops", "Ear Drops", "Opthalmic Solution", "Otic Drops"}) {
        const auto s = ScheduleFactory::fromRowData({}, form);
        ASSERT_EQ(s->type(), "nasal") << form;
        EXPECT_FALSE(s->getDisplayString().contains(nose)) << form;
    }
    EXPECT_EQ(ScheduleFactory::fromRowData({}, "Nasal Spray")->getDisplayString(), "দিনে ৩ বার, ২ ফোঁটা, উভয় নাকে");
    EXPECT_EQ(ScheduleFactory::fromRowData({{"route", "ডান চোখে"}}, "Eye Drops")->getDisplayString(),
              "দিনে ৩ বার, ২ ফোঁটা, ডান চোখে");
    // Drops and eye ointments take the drop schedule as they take the drop panel, yet only a
    // nose form falls back to the nostrils.
    for (const char *form : {"Drop", "Oral Drops", "Eye Ointment"}) {
        const auto s = ScheduleFactory::fromRowData({}, form);
        EXPECT_EQ(s->type(), "nasal") << form;
        EXPECT_FALSE(s->getDisplayString().contains(nose)) << form;
    }
    EXPECT_EQ(ScheduleFactory::fromRowData({}, "Oral Drops")->getDisplayString(), "দিনে ৩ বার, ২ ফোঁটা");
    EXPECT_EQ(ScheduleFactory::fromRowData({}, "Scalp lotion")->type(), "topical");

    EXPECT_EQ(ScheduleFactory::fromRowData({{"route", ""}}, "Vaginal Pessary")->getDisplayString(), "১ টি, যোনিপথে");
    EXPECT_EQ(ScheduleFactory::fromRowData({}, "Supp.")->getDisplayString(), "১ টি, মলদ্বারে");
}

TEST(ScheduleRow, WrongKindOfValueFailsNamingTheKey)
{
    const struct
    {
        QVariantMap row;
        const char *form;
        const char *key;
    } cases[] = {
        {{{"scheduleValues", "1,0,1"}}, "Tab.", "scheduleValues"},
        {{{"scheduleValues", QVariantList{1, "x"}}}, "Tab.", "scheduleValues"},
        {{{"scheduleValues", QVariantList{1.5}}}, "Insulin", "scheduleValues"},
        {{{"scheduleCount", "3"}}, "Syp.", "scheduleCount"},
        {{{"customTexts", QVariantMap{{"0", 5}}}}, "Tab.", "customTexts"},
        {{{"customTexts", "x"}}, "Tab.", "customTexts"},
        {{{"sequence", "1"}}, "Tab.", "sequence"},
        {{{"intervalDays", 2.5}}, "Tab.", "intervalDays"},
        {{{"frequencyType", "weekdays"}}, "Tab.", "frequencyType"},
        {{{"frequencyType", 4}}, "Tab.", "frequencyType"},
        {{{"foodRelation", "fasting"}}, "Tab.", "foodRelation"},
        {{{"daysOfWeek", QVariantList{"1"}}}, "Tab.", "daysOfWeek"},
        {{{"rateNumeric", "5"}}, "IV", "rateNumeric"},
        {{{"totalVolumeMl", "500"}}, "IV", "totalVolumeMl"},
        {{{"durationHrsIV", true}}, "IV", "durationHrsIV"},
        {{{"basalDose", "10"}}, "Insulin", "basalDose"},
        {{{"wearDurationHrs", "72"}}, "Patch", "wearDurationHrs"},
        {{{"patchFreePeriodHrs", "0"}}, "Patch", "patchFreePeriodHrs"},
    };
    for (const auto &c : cases) {
        try {
            ScheduleFactory::fromRowData(c.row, c.form);
            ADD_FAILURE() << "no error for " << c.key;
        } catch (const FormatError &e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("\"%1\"").arg(c.key))) << e.what();
        }
    }
}

} // namespace
} // namespace orvanta
