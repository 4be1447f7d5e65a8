// Dosing protocols: built-in protocols as rows, the steroid taper and weekly titration from
// typed numbers, the stored form, and the one shared store of the doctor's own protocols.

#include "services/medicine/dosing_protocols.h"
#include "services/medicine/protocol_store.h"
#include "services/session/doctor_session_holder.h"
#include "support/doctor_prefs_fixture.h"
#include "utils/parse_failure_logger.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <variant>

using namespace orvanta;

namespace {

DosingProtocols::BlankRow blankOf(const QString &form)
{
    return [form](const QString &unit, const QString &value, int sequence) {
        ScheduleRowData r;
        r.scheduleValues = {0, 0, 0};
        r.formType = form;
        r.durationUnit = unit;
        r.durationValue = value;
        r.sequence = sequence;
        r.showTaraporOnPrint = sequence > 0;
        return r;
    };
}

QStringList doses(const GeneratedRows &g)
{
    QStringList out;
    for (int i = 0; i < g.rows.size(); ++i) {
        const QString custom = g.customTexts.value(QString::number(i) + "-0");
        out.append(custom.isEmpty() ? g.rows.at(i).dosageText : custom);
    }
    return out;
}

} // namespace

TEST(DosingProtocols, AntiTbStandardInBothLanguages)
{
    ASSERT_EQ(DosingProtocols::builtIns().size(), 24);
    const ProtocolTemplate tb = *DosingProtocols::builtIn("anti_tb_standard");
    const QList<ScheduleRowData> bn = DosingProtocols::apply(tb, false, "Tab.");
    ASSERT_EQ(bn.size(), 2);
    EXPECT_EQ(bn.at(0).scheduleValues, (QList<int>{2, 0, 0}));
    EXPECT_EQ(bn.at(0).durationValue + " " + bn.at(0).durationUnit, "২ মাস");
    EXPECT_EQ(bn.at(1).durationValue + " " + bn.at(1).durationUnit, "৪ মাস");
    EXPECT_FALSE(bn.at(0).showTaraporOnPrint);
    EXPECT_TRUE(bn.at(1).showTaraporOnPrint);
    EXPECT_EQ(bn.at(1).formType, "Tab.");
    const QList<ScheduleRowData> en = DosingProtocols::apply(tb, true, "Tab.");
    EXPECT_EQ(en.at(0).durationValue + " " + en.at(0).durationUnit, "2 Month");
    EXPECT_EQ(en.at(1).durationValue + " " + en.at(1).durationUnit, "4 Month");

    const auto prn = DosingProtocols::apply(*DosingProtocols::builtIn("prn_only"), false, "Tab.");
    EXPECT_EQ(prn.first().frequencyType, ScheduleFrequencyType::prn);
    EXPECT_EQ(prn.first().durationValue, "");
    const auto tds = DosingProtocols::apply(*DosingProtocols::builtIn("generic_tds_5d"), false, "Tab.");
    EXPECT_EQ(tds.first().foodRelation, FoodRelation::withFood);
}

TEST(DosingProtocols, TaperReadsBanglaDigitsAndKeepsEachDoseWhereTheFormKeepsIt)
{
    const auto tablet = DosingProtocols::steroidTaper({"৪০", "১০", "৭", "mg"}, blankOf("Tab."), false);
    ASSERT_TRUE(std::holds_alternative<GeneratedRows>(tablet));
    const GeneratedRows &rows = std::get<GeneratedRows>(tablet);
    EXPECT_EQ(doses(rows), (QStringList{"40 mg", "30 mg", "20 mg", "10 mg"}));
    for (const ScheduleRowData &r : rows.rows) {
        EXPECT_EQ(r.scheduleValues.first(), -8); // the first dose box carries the dose
        EXPECT_EQ(r.durationValue + " " + r.durationUnit, "৭ দিন");
    }

    const auto injection = DosingProtocols::steroidTaper({"45", "10", "3", "mg"}, blankOf("Inj."), true);
    EXPECT_EQ(doses(std::get<GeneratedRows>(injection)), (QStringList{"45 mg", "35 mg", "25 mg", "15 mg", "5 mg"}));
    EXPECT_TRUE(std::get<GeneratedRows>(injection).customTexts.isEmpty());

    struct Bad
    {
        DosingProtocols::TaperInput input;
    };
    const Bad bad[] = {{{"abc", "10", "7", "mg"}},  {{"40", "", "7", "mg"}},  {{"40", "10", "x", "mg"}},
                       {{"0", "10", "7", "mg"}},    {{"40", "-5", "7", "mg"}}, {{"53", "1", "7", "mg"}}};
    for (const Bad &b : bad)
        EXPECT_TRUE(std::holds_alternative<QString>(DosingProtocols::steroidTaper(b.input, blankOf("Tab."), true)))
            << b.input.start.toStdString() << "/" << b.input.step.toStdString();
    EXPECT_EQ(std::get<GeneratedRows>(DosingProtocols::steroidTaper({"52", "1", "7", "mg"}, blankOf("Tab."), true))
                  .rows.size(),
              52);
}

TEST(DosingProtocols, TitrationStepsUpInDailyRows)
{
    const auto five = DosingProtocols::weeklyTitration({"৫", "১০০", "২", "mg"}, blankOf("Tab."), false);
    const GeneratedRows &rows = std::get<GeneratedRows>(five);
    EXPECT_EQ(doses(rows), (QStringList{"5 mg", "14 mg", "23 mg", "32 mg", "41 mg", "50 mg", "59 mg", "68 mg",
                                        "77 mg", "86 mg", "95 mg", "100 mg"}));
    for (const ScheduleRowData &r : rows.rows) {
        EXPECT_EQ(r.frequencyType, ScheduleFrequencyType::daily);
        EXPECT_EQ(r.durationValue + " " + r.durationUnit, "২ সপ্তাহ");
    }
    EXPECT_EQ(doses(std::get<GeneratedRows>(DosingProtocols::weeklyTitration({"3", "10", "1", "mg"}, blankOf("Tab."),
                                                                             true))),
              (QStringList{"3 mg", "5 mg", "7 mg", "9 mg", "10 mg"}));
    EXPECT_TRUE(std::holds_alternative<QString>(
        DosingProtocols::weeklyTitration({"100", "100", "2", "mg"}, blankOf("Tab."), true)));
    EXPECT_TRUE(std::holds_alternative<QString>(
        DosingProtocols::weeklyTitration({"25", "lots", "2", "mg"}, blankOf("Tab."), true)));
}

TEST(ProtocolStore, OneListSharedByEveryEditorAndKeptAcrossReopening)
{
    test::DoctorPrefs prefs;
    DoctorSessionHolder doctor;
    doctor.begin("7");
    ProtocolStore first({prefs.prefs(), doctor, [] { return QDateTime::fromMSecsSinceEpoch(1000); }});
    ProtocolStore::Deps deps{prefs.prefs(), doctor};

    ProtocolTemplate mine = DosingProtocols::copyOf(*DosingProtocols::builtIn("steroid_taper"), 5);
    EXPECT_EQ(mine.nameEn, "Steroid Taper (Prednisolone) (copy)");
    QSignalSpy changed(&first, &ProtocolStore::changed);
    ASSERT_TRUE(first.save(mine));
    EXPECT_EQ(changed.size(), 1);

    ProtocolStore reopened(deps); // a fresh store over the same preferences
    ASSERT_EQ(reopened.protocols().size(), 1);
    EXPECT_EQ(reopened.protocols().first().id, mine.id);
    EXPECT_EQ(reopened.protocols().first().phases.size(), 4);

    doctor.begin("8"); // another doctor sees none of them
    EXPECT_TRUE(reopened.protocols().isEmpty());
}

TEST(ProtocolStore, BadElementsAreSkippedAndAnUnreadableTextIsKeptBeforeItIsReplaced)
{
    test::DoctorPrefs prefs;
    DoctorSessionHolder doctor;
    doctor.begin("7");
    ParseFailureLogger::resetForTesting();
    const QJsonObject good = DosingProtocols::toJson(*DosingProtocols::builtIn("generic_bd_5d"));
    const QJsonArray stored{good, QJsonObject{{"id", "custom_2"}}, 5,
                            QJsonObject{{"id", "custom_3"}, {"phases", QJsonArray{QJsonObject{
                                                                {"defaultScheduleValues", QJsonArray{1.5}}}}}}};
    prefs.prefs().setString(prefs.k(ProtocolStore::kKey),
                            QString::fromUtf8(QJsonDocument(stored).toJson(QJsonDocument::Compact)));
    ProtocolStore store({prefs.prefs(), doctor});
    ASSERT_EQ(store.protocols().size(), 1);
    EXPECT_EQ(store.protocols().first().id, "generic_bd_5d");
    EXPECT_EQ(ParseFailureLogger::recent().size(), 3);

    prefs.prefs().setString(prefs.k(ProtocolStore::kKey), "{not json");
    store.reload();
    EXPECT_TRUE(store.protocols().isEmpty());
    ASSERT_TRUE(store.save(*DosingProtocols::builtIn("deworming")));
    EXPECT_EQ(prefs.prefs().getString(prefs.k(ProtocolStore::kUnreadableKey)), "{not json");
    store.reload();
    EXPECT_EQ(store.protocols().size(), 1);
}
