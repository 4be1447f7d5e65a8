#include "models/examination/quick_exam_state.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace orvanta;

namespace {

const QuickExamItem &item(const char *system, const char *section, const char *label)
{
    const QuickExamSystem *s = QuickExamCatalog::systemFor(QString::fromUtf8(system));
    for (const QuickExamSection &sec : s->sections) {
        if (sec.id != QLatin1String(section))
            continue;
        for (const QuickExamItem &i : sec.items) {
            if (i.label == QString::fromUtf8(label))
                return i;
        }
    }
    throw std::logic_error("no such catalogue finding");
}

QJsonObject parse(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

} // namespace

TEST(QuickExamCatalog, TenSystemsStartingWithGeneral)
{
    const auto &systems = QuickExamCatalog::systems();
    ASSERT_EQ(systems.size(), 10);
    EXPECT_EQ(systems.first().id, QStringLiteral("general"));
    EXPECT_EQ(systems.first().label, QStringLiteral("General"));
    EXPECT_EQ(QuickExamCatalog::markId("general", "app", "Alert & oriented"),
              QStringLiteral("general|app|Alert & oriented"));
    EXPECT_EQ(QuickExamCatalog::systemFor("General"), nullptr);
}

TEST(QuickExamState, ToggleAndQualifiers)
{
    QuickExamState s;
    s.toggle("general", "app", item("general", "app", "Alert & oriented"));
    EXPECT_EQ(s.toJson(), parse(R"({"marks":{"general|app|Alert & oriented":{"v":"n"}},"custom":{}})"));
    s.toggle("general", "app", item("general", "app", "Alert & oriented"));
    EXPECT_TRUE(s.isEmpty());
    EXPECT_EQ(s.toJson(), parse(R"({"marks":{},"custom":{}})"));

    // A qualifier on an unmarked finding makes an abnormal mark, even on a normal finding.
    s.setQualifier("resp", "chest", "Chest clear", "Side", "Left");
    EXPECT_EQ(s.markFor("resp", "chest", "Chest clear")->abnormal, true);

    s.setQualifier("general", "app", "Pallor", "Site", "Palms");
    s.setQualifier("general", "app", "Pallor", "Site", "Conjunctiva");  // replaces
    EXPECT_EQ(*s.markFor("general", "app", "Pallor")->qualifiers.find("Site"), QStringLiteral("Conjunctiva"));
    s.setQualifier("general", "app", "Pallor", "Site", "Conjunctiva");  // same option again clears
    const auto pallor = s.markFor("general", "app", "Pallor");
    ASSERT_TRUE(pallor);  // the mark stays, without qualifiers
    EXPECT_TRUE(pallor->qualifiers.isEmpty());
    EXPECT_EQ(s.marks.keys(), (QStringList{"resp|chest|Chest clear", "general|app|Pallor"}));

    // Toggling a marked finding removes it together with its qualifiers.
    s.setQualifier("general", "app", "Pallor", "Severity", "Mild");
    s.toggle("general", "app", item("general", "app", "Pallor"));
    EXPECT_FALSE(s.markFor("general", "app", "Pallor"));
    s.toggle("general", "app", item("general", "app", "Pallor"));
    EXPECT_TRUE(s.markFor("general", "app", "Pallor")->abnormal);
    EXPECT_TRUE(s.markFor("general", "app", "Pallor")->qualifiers.isEmpty());
    EXPECT_EQ(s.abnormalCount(), 2);
}

TEST(QuickExamState, FreeFindings)
{
    QuickExamState s;
    s.addCustom("general", "app", "  Looks tired ");
    s.addCustom("general", "app", "Looks tired");
    s.addCustom("general", "app", "looks tired");
    s.addCustom("general", "app", "   ");
    EXPECT_EQ(*s.custom.find("general|app"), (QStringList{"Looks tired", "looks tired"}));
    EXPECT_TRUE(s.sectionTouched("general", "app"));
    EXPECT_EQ(s.abnormalCount(), 0);

    s.removeCustom("general", "app", " Looks tired");  // not trimmed: no match
    EXPECT_EQ(s.custom.find("general|app")->size(), 2);
    s.removeCustom("general", "app", "Looks tired");
    s.removeCustom("general", "app", "looks tired");
    EXPECT_TRUE(s.custom.contains("general|app"));  // the empty list stays...
    EXPECT_TRUE(s.isEmpty());                        // ...but counts as absent everywhere
    EXPECT_FALSE(s.sectionTouched("general", "app"));
    EXPECT_TRUE(s.touchedSystems().isEmpty());
    EXPECT_EQ(s.toJson(), parse(R"({"marks":{},"custom":{}})"));
}

TEST(QuickExamState, MarkNormalLeavesTouchedAndBoundSectionsAlone)
{
    QuickExamState s;
    s.markSystemNormal("no-such-system");
    EXPECT_TRUE(s.isEmpty());

    s.toggle("general", "app", item("general", "app", "Ill-looking"));  // abnormal only
    s.addCustom("general", "nodes", "Shotty nodes");                   // free finding only
    const QuickExamState before = s.clone();
    s.markSystemNormal("general");
    // "app" and "nodes" were touched; the first normal finding of "hyd" has a binding key.
    EXPECT_EQ(s.marks.keys(), before.marks.keys());
    EXPECT_EQ(s.custom.keys(), before.custom.keys());

    s.markSystemNormal("skin");
    // "lesions" has no normal finding at all; "general" gets its first normal one.
    EXPECT_EQ(s.marks.keys().mid(1), QStringList{"skin|general|Skin normal"});
    EXPECT_FALSE(s.systemHasAbnormal("skin"));
    EXPECT_TRUE(s.systemHasAbnormal("general"));

    QuickExamState all;
    all.markAllNormal();
    EXPECT_TRUE(all.markFor("general", "app", "Alert & oriented"));
    EXPECT_FALSE(all.markFor("general", "hyd", "Well hydrated"));
    // Only the first normal finding is a candidate, even when a later one has no binding key.
    EXPECT_FALSE(all.markFor("general", "hyd", "Moist mucous membranes"));
    EXPECT_FALSE(all.markFor("cns", "higher", "GCS 15/15"));
    EXPECT_EQ(all.abnormalCount(), 0);
    EXPECT_EQ(all.touchedSystems().size(), 10);
    EXPECT_EQ(all.touchedSystems().first(), QStringLiteral("general"));

    // The clone is deep: changing it leaves the original alone.
    QuickExamState copy = all.clone();
    copy.setQualifier("general", "app", "Alert & oriented", "Note", "x");
    EXPECT_TRUE(all.markFor("general", "app", "Alert & oriented")->qualifiers.isEmpty());
}

TEST(QuickExamState, TouchedSystemsIgnoresMalformedKeys)
{
    QuickExamState s = QuickExamState::fromJson(parse(R"({
        "marks": {"|app|X": {"v": "a"}, "noseparator": {"v": "a"}, "cvs|heart|Murmur": {"v": "a"}},
        "custom": {"resp|chest": ["wheezy"], "abd|palp": []}})"));
    EXPECT_EQ(s.touchedSystems(), (QStringList{"cvs", "resp"}));
    EXPECT_EQ(s.abnormalCount(), 3);  // unknown ids are kept and counted
}

TEST(QuickExamState, NoteLinesFollowTheCatalogue)
{
    QuickExamState s;
    EXPECT_TRUE(s.noteLines().isEmpty());

    s.addCustom("general", "app", "Looks tired");
    s.setQualifier("general", "app", "Pallor", "Site", "Palms");
    s.toggle("general", "app", item("general", "app", "Alert & oriented"));
    s.toggle("cvs", "heart", item("cvs", "heart", "S1 S2 normal"));
    s.setQualifier("cvs", "jvp", "JVP raised", "Height", "");  // empty option: no brackets
    s.marks.insert("cvs|heart|Old finding", QuickExamMark(true));  // not in the catalogue
    EXPECT_EQ(s.noteLines(),
              (QStringList{QStringLiteral("General — General appearance: alert & oriented, pallor (Palms), Looks tired."),
                           QStringLiteral("Cardiovascular — Heart sounds: s1 s2 normal. Neck veins: jvp raised.")}));

    // Several qualifiers print their non-empty options in the order they were chosen.
    QuickExamState q;
    q.setQualifier("abd", "palp", "Tenderness", "Region", "RIF");
    q.setQualifier("abd", "palp", "Tenderness", "Depth", "");
    q.setQualifier("abd", "palp", "Tenderness", "Grade", "Mild");
    EXPECT_EQ(q.noteLines(), QStringList{QStringLiteral("Abdomen — Palpation: tenderness (RIF, Mild).")});
}

TEST(QuickExamState, JsonRoundTripAndLenientReading)
{
    QuickExamState s;
    s.toggle("general", "app", item("general", "app", "Alert & oriented"));
    s.setQualifier("general", "app", "Pallor", "Site", "Palms");
    s.addCustom("resp", "chest", "Wheeze on exertion");
    s.addCustom("abd", "palp", "x");
    s.removeCustom("abd", "palp", "x");
    const QJsonObject json = s.toJson();
    EXPECT_EQ(json, parse(R"({"marks":{"general|app|Alert & oriented":{"v":"n"},
        "general|app|Pallor":{"v":"a","q":{"Site":"Palms"}}},"custom":{"resp|chest":["Wheeze on exertion"]}})"));
    const QuickExamState back = QuickExamState::fromJson(json);
    EXPECT_EQ(back.toJson(), json);
    EXPECT_EQ(back.noteLines(), s.noteLines());

    const QuickExamState odd = QuickExamState::fromJson(parse(R"({"marks":{
        "a|b|empty": {}, "a|b|num": {"v": 1}, "a|b|n": {"v": "n", "q": {"Site": null, "Grade": 2}},
        "a|b|list": [1], "a|b|badq": {"v": "n", "q": "Palms"}},
        "custom": {"a|b": ["x", 3, "x"], "a|c": "y"}})"));
    EXPECT_TRUE(odd.markFor("a", "b", "empty")->abnormal);
    EXPECT_TRUE(odd.markFor("a", "b", "empty")->qualifiers.isEmpty());
    EXPECT_TRUE(odd.markFor("a", "b", "num")->abnormal);
    EXPECT_FALSE(odd.markFor("a", "b", "n")->abnormal);
    EXPECT_EQ(*odd.markFor("a", "b", "n")->qualifiers.find("Site"), QStringLiteral(""));
    EXPECT_EQ(*odd.markFor("a", "b", "n")->qualifiers.find("Grade"), QStringLiteral("2"));
    EXPECT_FALSE(odd.markFor("a", "b", "list"));
    EXPECT_TRUE(odd.markFor("a", "b", "badq")->qualifiers.isEmpty());
    EXPECT_EQ(*odd.custom.find("a|b"), (QStringList{"x", "3", "x"}));  // taken as they come
    EXPECT_FALSE(odd.custom.contains("a|c"));

    EXPECT_TRUE(QuickExamState::fromJson(parse(R"({"marks":"x","custom":5})")).isEmpty());
    EXPECT_TRUE(QuickExamState::fromJson(QJsonObject()).isEmpty());
}
