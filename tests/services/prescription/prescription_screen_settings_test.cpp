#include "services/prescription/prescription_screen_buses.h"
#include "services/prescription/prescription_screen_settings_service.h"
#include "support/doctor_prefs_fixture.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

using namespace orvanta;

namespace {

class ScreenSettingsTest : public ::testing::Test
{
protected:
    test::DoctorPrefs doc;
    PatientHeaderFontBus fontBus;
    Template2ColumnRatioBus ratioBus;
    PrescriptionScreenSettingsService s{{doc.prefs(), doc.scopedKey(), fontBus, ratioBus}};
};

TEST_F(ScreenSettingsTest, ClampsOnReadWithoutWritingBack)
{
    QSignalSpy ratio(&ratioBus, &Template2ColumnRatioBus::changed);
    doc.prefs().setInt(doc.k("prescription_template2_clinical_column_percent"), 90);
    EXPECT_EQ(s.template2ClinicalColumnPercent(), 70);
    EXPECT_EQ(s.cachedTemplate2ClinicalColumnPercent(), 70);
    EXPECT_EQ(doc.prefs().getInt(doc.k("prescription_template2_clinical_column_percent")), 90);
    ASSERT_TRUE(s.setTemplate2ClinicalColumnPercent(10));
    EXPECT_EQ(doc.prefs().getInt(doc.k("prescription_template2_clinical_column_percent")), 20);
    EXPECT_EQ(ratio.size(), 1);

    doc.prefs().setDouble(doc.k("prescription_patient_header_font_size"), 8.5);
    EXPECT_EQ(s.patientHeaderFontSize(), 10);
    s.setPatientHeaderFontSize(30);
    EXPECT_EQ(doc.prefs().getDouble(doc.k("prescription_patient_header_font_size")), 22);
}

TEST_F(ScreenSettingsTest, EnumPositionsOutOfRangeReadAsDefaults)
{
    for (const int stored : {3, -1}) {
        doc.prefs().setInt(doc.k("prescription_appt_preview_filter"), stored);
        EXPECT_EQ(s.apptPreviewFilter(), ApptPreviewFilter::all);
    }
    doc.prefs().setInt(doc.k("prescription_medicine_panel_default_placement"), 2);
    EXPECT_EQ(s.medicinePanelDefaultPlacement(), MedicinePanelPlacement::center);
    doc.prefs().setInt(doc.k("prescription_patient_bar_placement"), 5);
    EXPECT_EQ(s.patientBarPlacement(), PatientBarPlacement::upperSection);
    doc.prefs().setString(doc.k("prescription_exam_popup_default_tab"), "nonsense");
    EXPECT_EQ(s.examPopupDefaultTab(), ExamPopupDefaultTab::observation);
}

TEST_F(ScreenSettingsTest, DockedEditorsFallBackSectionByLegacyAndAllSections)
{
    EXPECT_FALSE(s.innerPopupForSection("medicines"));
    EXPECT_TRUE(s.innerPopupForSection("advice"));
    EXPECT_TRUE(s.innerPopupForSection("diagnosis"));
    s.setFlag(ScreenFlag::useInnerPopup, false);
    EXPECT_FALSE(s.innerPopupForSection("diagnosis"));
    EXPECT_TRUE(s.innerPopupForSection("advice"));
    doc.prefs().setBool(doc.k("prescription_inner_popup_advice"), false);
    EXPECT_FALSE(s.innerPopupForSection("advice"));
    ASSERT_TRUE(s.setInnerPopupForSection("medicines", true));
    EXPECT_EQ(doc.prefs().getBool(doc.k("prescription_inner_popup_medicine")), true);
}

TEST_F(ScreenSettingsTest, AllSectionsExpandedOverridesEachSection)
{
    s.setExpandedPopupForSection("diagnosis", false);
    ASSERT_TRUE(s.setExpandedPopupWorkspace(true));
    const auto all = s.loadExpandedPopupBySection();
    EXPECT_EQ(all.size(), 13);
    for (auto it = all.cbegin(); it != all.cend(); ++it)
        EXPECT_TRUE(it.value()) << it.key().toStdString();
}

TEST_F(ScreenSettingsTest, DuplicatePopupSwitchIsStoredInvertedPerDoctor)
{
    EXPECT_TRUE(s.showDuplicateAutoPopup());
    ASSERT_TRUE(s.setShowDuplicateAutoPopup(false));
    EXPECT_EQ(doc.prefs().getBool("u_7_duplicate_autopopup_suppressed"), true);
    EXPECT_FALSE(s.showDuplicateAutoPopup());
    doc.signIn("8");
    EXPECT_TRUE(s.showDuplicateAutoPopup());
}

TEST_F(ScreenSettingsTest, CachesBelongToTheDoctorTheyWereReadFor)
{
    s.setExamPopupDefaultTab(ExamPopupDefaultTab::generalExamination);
    s.setShowPopupBorders(false);
    s.setPatientHeaderFontSize(18);
    doc.signIn("8");
    doc.prefs().setString(doc.k("prescription_exam_popup_default_tab"), toWire(ExamPopupDefaultTab::observationGroups));
    EXPECT_EQ(s.cachedExamPopupDefaultTab(), ExamPopupDefaultTab::observationGroups);
    EXPECT_TRUE(s.cachedShowPopupBorders());
    EXPECT_EQ(s.cachedPatientHeaderFontSize(), 13);
    doc.signIn("7");
    EXPECT_EQ(s.cachedExamPopupDefaultTab(), ExamPopupDefaultTab::generalExamination);
    EXPECT_EQ(s.cachedPatientHeaderFontSize(), 18);
}

TEST_F(ScreenSettingsTest, DividerColourKeepsItsBits)
{
    EXPECT_EQ(s.dividerColor(), 0xFF94A3B8u);
    ASSERT_TRUE(s.setDividerColor(0xFF123456u));
    EXPECT_EQ(s.dividerColor(), 0xFF123456u);
}

} // namespace
