#include "services/config/doctor_scoped_prefs.h"
#include "services/config/preferences.h"
#include "services/print/print_line_palette.h"
#include "models/prescription/patient_info_separator_style.h"
#include "services/print/prescription_layout_settings_service.h"
#include "services/session/doctor_session_holder.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

using namespace orvanta;
using Service = PrescriptionLayoutSettingsService;

namespace {

class LayoutSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Preferences::useFileForTesting(dir.file(QStringLiteral("prefs.ini")));
        doctor.begin(QStringLiteral("42"));
    }

    DoctorScopedPrefs scoped() const { return DoctorScopedPrefs(Preferences::instance(), doctor); }
    void put(const QString &bareKey, const QString &value) const { scoped().setString(bareKey, value); }

    test::TempDir dir;
    DoctorSessionHolder doctor;
};

QStringList split(const char *text)
{
    return QString::fromLatin1(text).split(QLatin1Char(','), Qt::SkipEmptyParts);
}

struct OrderCase
{
    const char *name;
    const char *left;
    const char *right;
    const char *expectedLeft;
    const char *expectedRight;
};

const char *kDefaultLeft = "chiefComplaint,systemicEnquiry,comorbidities,history,examination,diagnosis,"
                           "investigation,reports,plan,otNote,treatmentPlan,riskFactor,followUp,referral,notes";

TEST_F(LayoutSettingsTest, SectionOrderRules)
{
    const OrderCase cases[] = {
        {"nothing stored", "", "", kDefaultLeft, "medicines,advice,signature"},
        {"only blanks and commas", " , ,", ",", kDefaultLeft, "medicines,advice,signature"},
        {"full custom order kept",
         "notes,referral,followUp,riskFactor,treatmentPlan,otNote,plan,reports,investigation,diagnosis,"
         "examination,history,comorbidities,systemicEnquiry,chiefComplaint",
         "signature,advice,medicines",
         "notes,referral,followUp,riskFactor,treatmentPlan,otNote,plan,reports,investigation,diagnosis,"
         "examination,history,comorbidities,systemicEnquiry,chiefComplaint",
         "signature,advice,medicines"},
        {"missing reports and otNote slot in after their anchors, others at the end",
         "plan,investigation,chiefComplaint", "medicines,advice,signature",
         "plan,otNote,investigation,reports,chiefComplaint,systemicEnquiry,comorbidities,history,examination,"
         "diagnosis,treatmentPlan,riskFactor,followUp,referral,notes",
         "medicines,advice,signature"},
        {"a clinical key moved right leaves the left column; right-only keys appended",
         "chiefComplaint,plan,diagnosis", "plan,advice",
         "chiefComplaint,diagnosis,systemicEnquiry,comorbidities,history,examination,investigation,reports,"
         "otNote,treatmentPlan,riskFactor,followUp,referral,notes",
         "plan,advice,medicines,signature"},
        {"reports anchored after an investigation that was itself added",
         "chiefComplaint", "",
         "chiefComplaint,systemicEnquiry,comorbidities,history,examination,diagnosis,investigation,reports,plan,"
         "otNote,treatmentPlan,riskFactor,followUp,referral,notes",
         "medicines,advice,signature"},
        {"duplicates, unknown keys and blanks are dropped; right-only keys never go left",
         " diagnosis , medicines,diagnosis,,bogus,chiefComplaint", "advice,advice,bogus, notes ",
         "diagnosis,chiefComplaint,systemicEnquiry,comorbidities,history,examination,investigation,reports,plan,"
         "otNote,treatmentPlan,riskFactor,followUp,referral",
         "advice,notes,medicines,signature"},
        {"only a right list stored", "", "medicines,history",
         "chiefComplaint,systemicEnquiry,comorbidities,examination,diagnosis,investigation,reports,plan,otNote,"
         "treatmentPlan,riskFactor,followUp,referral,notes",
         "medicines,history,advice,signature"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        put("layout_section_order_left", c.left);
        put("layout_section_order_right", c.right);
        EXPECT_EQ(test::run(Service::loadLeftSectionOrder(scoped())), split(c.expectedLeft));
        EXPECT_EQ(test::run(Service::loadRightSectionOrder(scoped())), split(c.expectedRight));
    }
}

TEST_F(LayoutSettingsTest, VisibilityDefaultsNewKeyAndOlderKey)
{
    auto map = test::run(Service::loadPrintVisibility(scoped()));
    EXPECT_EQ(map.size(), 20);
    EXPECT_FALSE(map.value("history"));
    EXPECT_FALSE(map.value("comorbidities"));
    EXPECT_FALSE(map.value("notes"));
    EXPECT_FALSE(map.value("chiefComplaintDetails"));
    EXPECT_FALSE(map.value("investigationDetails"));
    EXPECT_TRUE(map.value("chiefComplaint"));
    EXPECT_TRUE(map.value("signature"));

    const DoctorScopedPrefs prefs = scoped();
    prefs.setBool("print_show_history", true);
    prefs.setBool("print_show_chief_complaint", false);
    prefs.setBool("print_setting_advice", false);
    prefs.setBool("print_show_advice", true);
    prefs.setBool("print_setting_investigationDetails", true);
    map = test::run(Service::loadPrintVisibility(scoped()));
    EXPECT_TRUE(map.value("history"));
    EXPECT_FALSE(map.value("chiefComplaint"));
    EXPECT_FALSE(map.value("advice")) << "the new key wins over the older one";
    EXPECT_TRUE(map.value("investigationDetails"));

    // Another doctor sees none of it.
    doctor.begin(QStringLiteral("43"));
    map = test::run(Service::loadPrintVisibility(scoped()));
    EXPECT_FALSE(map.value("history"));
    EXPECT_TRUE(map.value("advice"));
}

TEST_F(LayoutSettingsTest, PlacementsAndHeaderTexts)
{
    EXPECT_EQ(test::run(Service::loadPlanPlacement(scoped())), QStringLiteral("left"));
    EXPECT_EQ(test::run(Service::loadTreatmentPlanPlacement(scoped())), QStringLiteral("left"));
    EXPECT_EQ(test::run(Service::loadOtNotePlacement(scoped())), QStringLiteral("left"));
    EXPECT_EQ(test::run(Service::loadPlanHeaderText(scoped())), QStringLiteral("Surgical Plan"));
    EXPECT_EQ(test::run(Service::loadTreatmentPlanHeaderText(scoped())), QStringLiteral("Treatment Plan"));

    put("print_plan_placement", "rightAboveAdvice");
    put("print_otnote_placement", "rightBelowAdvice");
    put("print_plan_header_text", "   ");
    put("print_treatment_plan_header_text", "Management");
    EXPECT_EQ(test::run(Service::loadPlanPlacement(scoped())), QStringLiteral("rightAboveAdvice"));
    EXPECT_EQ(test::run(Service::loadOtNotePlacement(scoped())), QStringLiteral("rightBelowAdvice"));
    EXPECT_EQ(test::run(Service::loadPlanHeaderText(scoped())), QStringLiteral("Surgical Plan"));
    EXPECT_EQ(test::run(Service::loadTreatmentPlanHeaderText(scoped())), QStringLiteral("Management"));
}

TEST(PrintPalette, ColoursAndSeparatorLabels)
{
    EXPECT_EQ(printLineColor(0), QColor(Qt::black));
    EXPECT_EQ(printLineColor(1), QColor(97, 97, 97));
    EXPECT_EQ(printLineColor(2), QColor(189, 189, 189));
    EXPECT_EQ(printLineColor(3), QColor(0x15, 0x65, 0xC0));
    EXPECT_EQ(printLineColor(9), QColor(Qt::black));
    EXPECT_EQ(printLineColor(-1), QColor(Qt::black));

    EXPECT_EQ(patientInfoSeparatorStyleFromIndex(-3), PatientInfoSeparatorStyle::line);
    EXPECT_EQ(patientInfoSeparatorStyleFromIndex(17), PatientInfoSeparatorStyle::none);
    EXPECT_EQ(label(PatientInfoSeparatorStyle::boxNameOnly), QStringLiteral("Box around name only"));
}

} // namespace
