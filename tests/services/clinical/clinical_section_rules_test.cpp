#include "services/clinical/clinical_overlay_zoom_store.h"
#include "services/clinical/clinical_section_texts.h"
#include "services/clinical/follow_up_selection.h"
#include "services/clinical/patient_vitals_reading.h"
#include "services/clinical/section_editor_rules.h"
#include "services/config/preferences.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

using namespace orvanta;
using Texts = ClinicalSectionTexts;

TEST(PatientVitalsReadingTest, ConvertsOrRefusesWithAMessage)
{
    struct Case
    {
        QString height, heightUnit, weight, weightUnit;
        std::optional<double> cm, kg;
        const char *errorPart; // nullptr: accepted
    };
    const Case cases[] = {
        {"5.10", "ft", "150", "lbs", 177.8, 68.0389, nullptr},
        {"5", "ft", "", "kg", 152.4, std::nullopt, nullptr},
        {"5.1", "ft", "70", "", 154.94, 70, nullptr},
        {"1.75", "m", "", "", 175, std::nullopt, nullptr},
        {"172", "cm", "64.5", "kg", 172, 64.5, nullptr},
        {"", "", "", "", std::nullopt, std::nullopt, nullptr},
        {"5.14", "ft", "150", "lbs", std::nullopt, std::nullopt, "more than 11"},
        {"five", "ft", "", "", std::nullopt, std::nullopt, "not feet.inches"},
        {"5'10", "ft", "", "", std::nullopt, std::nullopt, "not feet.inches"},
        {"0", "m", "", "", std::nullopt, std::nullopt, "above 0"},
        {"tall", "cm", "", "", std::nullopt, std::nullopt, "not a number"},
        {"170", "cm", "heavy", "kg", std::nullopt, std::nullopt, "Weight \"heavy\""},
    };
    for (const Case &c : cases) {
        const auto r = PatientVitalsReading::read(c.height, c.heightUnit, c.weight, c.weightUnit);
        SCOPED_TRACE(qPrintable(c.height + ' ' + c.heightUnit + ' ' + c.weight));
        if (c.errorPart) {
            EXPECT_TRUE(r.error.contains(c.errorPart)) << qPrintable(r.error);
            EXPECT_FALSE(r.hasAny()); // nothing half-right is written
            continue;
        }
        EXPECT_TRUE(r.ok()) << qPrintable(r.error);
        ASSERT_EQ(r.heightCm.has_value(), c.cm.has_value());
        ASSERT_EQ(r.weightKg.has_value(), c.kg.has_value());
        if (c.cm)
            EXPECT_NEAR(*r.heightCm, *c.cm, 0.001);
        if (c.kg)
            EXPECT_NEAR(*r.weightKg, *c.kg, 0.001);
    }
}

TEST(FollowUpSelectionTest, ReadsRealDatesOnly)
{
    EXPECT_EQ(FollowUpSelection::dateOf("5/3/2025|7|দিন"), QDate(2025, 3, 5));
    EXPECT_EQ(FollowUpSelection::dateOf("CALENDAR|12/11/2026|12 Nov"), QDate(2026, 11, 12));
    EXPECT_EQ(FollowUpSelection::dateOf("CALENDAR_DAY|1/1/2027|Friday"), QDate(2027, 1, 1));
    EXPECT_EQ(FollowUpSelection::dateOf("29/2/2028|1|মাস"), QDate(2028, 2, 29));
    for (const char *bad : {"31/2/2025|1|মাস", "29/2/2027", "0/1/2025", "5/13/2025", "CALENDAR|32/1/2025|x", "5/3",
                            "5/3/2025/1", "a/3/2025", "-1/3/2025", "5.0/3/2025", "CALENDAR", ""})
        EXPECT_FALSE(FollowUpSelection::dateOf(bad)) << bad;
}

TEST(FollowUpSelectionTest, SummarisesDateAndItems)
{
    EXPECT_EQ(FollowUpSelection::formatDisplay(QString("5/3/2025|7|দিন"), {}), "7 দিন পর");
    EXPECT_EQ(FollowUpSelection::formatDisplay(QString("5/3/2025|7|দিন"), {" CBC ", "", "ECG"}), "7 দিন পর, CBC, ECG");
    EXPECT_EQ(FollowUpSelection::formatDisplay(QString("CALENDAR|5/3/2025|5 Mar"), {"CBC"}), "5 Mar : CBC");
    EXPECT_EQ(FollowUpSelection::formatDisplay(std::nullopt, {"CBC"}), "__________ CBC");
    EXPECT_EQ(FollowUpSelection::formatDisplay(QString("5/3/2025|0|দিন"), {}), "");
}

TEST(SectionEditorRulesTest, DockedOrFloatingPerKey)
{
    SectionEditorRules::DockSettings s;
    s.defaultInner = true;
    s.innerBySection = {{"history", false}, {"chiefComplaint", false}};
    EXPECT_FALSE(SectionEditorRules::innerFor("history", s));
    EXPECT_TRUE(SectionEditorRules::innerFor("plan", s));
    EXPECT_FALSE(SectionEditorRules::innerFor("chiefComplaintItem:3", s));
    EXPECT_TRUE(SectionEditorRules::innerFor("followUpRefer", s));
    s.expandedBySection = {{"history", true}};
    EXPECT_TRUE(SectionEditorRules::innerFor("history", s));

    EXPECT_TRUE(SectionEditorRules::isOpen("chiefComplaintItem", std::nullopt, QString("chiefComplaintItem:3")));
    EXPECT_FALSE(SectionEditorRules::isOpen("chiefComplaint", std::nullopt, QString("chiefComplaintItem:3")));
    EXPECT_TRUE(SectionEditorRules::isOpen("plan", QString("plan"), std::nullopt));

    EXPECT_EQ(SectionEditorRules::otNoteEditIndex("otNoteItem:2"), 2);
    EXPECT_FALSE(SectionEditorRules::otNoteEditIndex("otNoteItem:x"));
    EXPECT_FALSE(SectionEditorRules::otNoteEditIndex("otNoteItem:-1"));
    EXPECT_FALSE(SectionEditorRules::otNoteEditIndex("otNote"));
}

TEST(ClinicalSectionTextsTest, LinesAreRemovedByPositionNotByText)
{
    const QString text = "• Asthma\n• Bronchial Asthma\n\n• asthma";
    EXPECT_EQ(Texts::withoutLine(text, 0), "• Bronchial Asthma\n• asthma");
    EXPECT_EQ(Texts::withoutLine("•\n• Fever", 0), "• Fever"); // an empty row removes itself only
    EXPECT_EQ(Texts::withoutLine(text, 9), "• Asthma\n• Bronchial Asthma\n• asthma");
    EXPECT_EQ(Texts::dropIndex(0, 3), 2);
    QStringList l{"a", "b", "c"};
    Texts::move(l, 0, Texts::dropIndex(0, 3));
    EXPECT_EQ(l, (QStringList{"b", "c", "a"}));
}

TEST(ClinicalSectionTextsTest, PlanEntriesKeepContinuationLines)
{
    EXPECT_EQ(Texts::planEntries("• Appendicectomy\n  অ্যাপেন্ডিক্স অপারেশন\n• Rest"),
              (QStringList{"Appendicectomy\n  অ্যাপেন্ডিক্স অপারেশন", "Rest"}));
    EXPECT_EQ(Texts::planEntries("First line\n• Second"), (QStringList{"First line", "Second"}));
    EXPECT_EQ(Texts::bulletText(Texts::planEntries("• A\n  বাংলা\n• B")), "• A\n  বাংলা\n• B");
    EXPECT_EQ(Texts::bulletText({}), "");
}

TEST(ClinicalSectionTextsTest, DiagnosisLinesInBothForms)
{
    const DiagnosisEntry viral{{"name", "Viral infection"}, {"code", "B34"},    {"printWithCode", "true"},
                               {"query", "true"},           {"timeValue", "5"}, {"timeUnit", "Days"},
                               {"note", "on treatment"}};
    EXPECT_EQ(Texts::diagnosisPreviewLine(viral), "? Viral infection (B34) (5 days) (on treatment)");
    const DiagnosisEntry migraine{{"name", "Migraine"}, {"query", "true"}, {"timeValue", "2"}, {"timeUnit", "Weeks"}};
    EXPECT_EQ(Texts::diagnosisPreviewLine(migraine), "? Migraine (2 weeks)");
    EXPECT_EQ(Texts::diagnosisStoredLine(migraine), "• ? Migraine - 2 Weeks");
    ClinicalData legacy;
    legacy.diagnosis = "• Old text";
    EXPECT_EQ(Texts::diagnosisPreview(legacy), "• Old text");
}

TEST(ClinicalSectionTextsTest, InvestigationTextHasOneWriterThatKeepsResults)
{
    const auto entries
        = Texts::investigationEntriesFromText("• CBC (fasting)\n\n• X-ray chest\n• Lipid profile (12 h fast) (repeat)");
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), 3);
    EXPECT_EQ((*entries)[0].value("note").toString(), "fasting");
    EXPECT_EQ((*entries)[1].value("note").toString(), "");
    EXPECT_EQ((*entries)[2].value("name").toString(), "Lipid profile (12 h fast)");
    EXPECT_FALSE(Texts::investigationEntriesFromText(" \n "));

    ClinicalEntryList list{{{"name", "FBS"}, {"value", "5.6 mmol/L"}, {"note", ""}}};
    list[0]["note"] = "after breakfast"; // a note edit
    EXPECT_EQ(Texts::investigationText(list), "• FBS - 5.6 mmol/L (after breakfast)");
}

TEST(ClinicalSectionTextsTest, RememberedNotesMostRecentFirstAtMostEight)
{
    QStringList memory{"post-op", "a", "b", "c", "d", "e", "f", "g"};
    EXPECT_EQ(Texts::rememberNote(memory, "  Post-op "), (QStringList{"Post-op", "a", "b", "c", "d", "e", "f", "g"}));
    EXPECT_EQ(Texts::rememberNote(memory, "new").size(), 8);
    EXPECT_EQ(Texts::rememberNote(memory, "new").last(), "f");
    EXPECT_EQ(Texts::rememberNote(memory, "  "), memory);
}

TEST(ClinicalOverlayZoomStoreTest, LoadsAndSavesWithinRange)
{
    test::TempDir dir;
    Preferences::useFileForTesting(dir.file("prefs.ini"));
    Preferences &prefs = Preferences::instance();
    const QString key = ClinicalOverlayZoomStore::keyFor("examination");
    EXPECT_EQ(key, "examination_popup_zoom_scale");
    EXPECT_DOUBLE_EQ(ClinicalOverlayZoomStore::load(prefs, key), 1.0);
    for (auto [stored, loaded] : {std::pair{1.3, 1.0}, {0.5, 1.0}, {0.7549, 0.75}, {1.1, 1.1}}) {
        prefs.setDouble(key, stored);
        EXPECT_DOUBLE_EQ(ClinicalOverlayZoomStore::load(prefs, key), loaded) << stored;
    }
    for (auto [saved, stored] : {std::pair{2.0, 1.25}, {0.123, 0.75}, {1.006, 1.01}}) {
        ClinicalOverlayZoomStore::save(prefs, key, saved);
        EXPECT_DOUBLE_EQ(*prefs.getDouble(key), stored) << saved;
    }
}
