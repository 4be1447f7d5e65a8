// The workspace's settings: defaults of a fresh installation, the docked-editor fallbacks,
// out-of-range indexes, screen against print visibility, the older print keys, and each
// doctor's own values.
#include "services/config/preferences.h"
#include "services/prescription/prescription_workspace_settings.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

using namespace orvanta;

namespace {

class WorkspaceSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override { Preferences::useFileForTesting(dir.file(QStringLiteral("prefs.ini"))); }

    PrescriptionWorkspaceSettings load(const QString &doctor = "42")
    {
        return PrescriptionWorkspaceSettings::load(
            {Preferences::instance(), [doctor](const QString &bare) -> QString { return "u_" + doctor + "_" + bare; }});
    }
    static void set(const QString &bare, const QVariant &value, const QString &doctor = "42")
    {
        const QString key = "u_" + doctor + "_" + bare;
        if (value.typeId() == QMetaType::Bool)
            Preferences::instance().setBool(key, value.toBool());
        else if (value.typeId() == QMetaType::Int)
            Preferences::instance().setInt(key, value.toInt());
        else
            Preferences::instance().setString(key, value.toString());
    }

    test::TempDir dir;
};

TEST_F(WorkspaceSettingsTest, AFreshInstallation)
{
    const auto s = load();
    for (const QString &k : PrescriptionWorkspaceSettings::editorSectionKeys())
        EXPECT_EQ(s.innerPopupBySection.value(k), k != "medicines") << k.toStdString();
    EXPECT_FALSE(s.expandedPopupBySection.values().contains(true));
    EXPECT_TRUE(s.showDividers);
    EXPECT_EQ(s.dividerColor, 0xFF94A3B8u);
    EXPECT_EQ(s.dividerThickness, 1.0);
    for (const QString k : {"history", "comorbidities", "notes"}) {
        EXPECT_FALSE(s.screenVisibility.value(k)) << k.toStdString();
        EXPECT_FALSE(s.printVisibility.value(k)) << k.toStdString();
    }
    EXPECT_TRUE(s.printVisibility.value("diagnosis"));
    EXPECT_EQ(s.signaturePlacement, "right");
    EXPECT_FALSE(s.comorbiditiesStandalone);
    EXPECT_FALSE(s.leftSectionOrder.isEmpty());
}

TEST_F(WorkspaceSettingsTest, StoredChoicesFallbacksAndEachDoctorsOwnValues)
{
    set("prescription_use_inner_popup", false);
    set("prescription_appt_preview_filter", 7);
    set("prescription_medicine_panel_default_placement", 1);
    set("print_setting_notes", false);
    set("layout_screen_notes", true);
    set("print_show_chief_complaint", false); // the older print key
    set("layout_comorbidities_placement", "standalone");
    set("layout_signature_placement", "both");
    const auto s = load();
    EXPECT_TRUE(s.innerPopupBySection.value("advice"));
    EXPECT_FALSE(s.innerPopupBySection.value("diagnosis"));
    EXPECT_FALSE(s.innerPopupBySection.value("medicines"));
    EXPECT_EQ(s.apptPreviewFilter, 0);
    EXPECT_EQ(s.medicinePanelDefaultPlacement, 1);
    EXPECT_TRUE(s.screenVisibility.value("notes"));
    EXPECT_FALSE(s.printVisibility.value("notes"));
    EXPECT_FALSE(s.printVisibility.value("chiefComplaint"));
    EXPECT_TRUE(s.comorbiditiesStandalone);
    EXPECT_EQ(s.signaturePlacement, "both");

    const auto other = load("77");
    EXPECT_TRUE(other.innerPopupBySection.value("diagnosis")) << "another doctor keeps his defaults";
    EXPECT_TRUE(other.printVisibility.value("chiefComplaint"));
}

} // namespace
