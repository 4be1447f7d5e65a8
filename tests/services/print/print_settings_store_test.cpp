#include "services/prescription/prescription_print_service.h"
#include "services/prescription/print_settings_source.h"
#include "services/print/prescription_layout_buses.h"
#include "services/print/prescription_layout_edit_bus.h"
#include "services/print/prescription_layout_settings_service.h"
#include "support/doctor_prefs_fixture.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

using namespace orvanta;
using Layout = PrescriptionLayoutSettingsService;
using Print = PrescriptionPrintService;

namespace {

class PrintSettingsStoreTest : public ::testing::Test
{
protected:
    test::DoctorPrefs doc;
};

TEST_F(PrintSettingsStoreTest, NewDoctorReadsTheDefaults)
{
    const QVariantMap margins = test::run(Print::getMarginSettings(doc.scope()));
    EXPECT_EQ(margins.value("top").toDouble(), 3);
    EXPECT_EQ(margins.value("bottom").toDouble(), 3);
    EXPECT_EQ(margins.value("left").toDouble(), 1.5);
    EXPECT_EQ(margins.value("right").toDouble(), 0.8);
    EXPECT_EQ(margins.value("leftColumnWidth").toDouble(), 7);
    EXPECT_EQ(margins.value("pageWidth").toDouble(), 21);
    EXPECT_EQ(margins.value("pageHeight").toDouble(), 29.7);
    const QVariantMap fonts = test::run(Print::getFontSizeSettings(doc.scope()));
    EXPECT_EQ(fonts.value("leftSection").toDouble(), 9);
    const QVariantMap hf = test::run(Print::getHeaderFooterFontSettings(doc.scope()));
    EXPECT_EQ(hf.value("headerFontSize").toDouble(), 12);
    EXPECT_EQ(hf.value("footerFontSize").toDouble(), 8);
    const QVariantMap qr = test::run(Print::getQrCodeSettings(doc.scope()));
    EXPECT_TRUE(qr.value("enabled").toBool());
    EXPECT_EQ(qr.value("size").toDouble(), 2);
    EXPECT_EQ(qr.value("position").toString(), "bottom-right");
    const QVariantMap sig = test::run(Print::getSignaturePrintSettings(doc.scope()));
    EXPECT_EQ(sig.value("x").toDouble(), 11);
    EXPECT_EQ(sig.value("leftY").toDouble(), 22);

    QStringList ids;
    for (const QVariantMap &c : test::run(Print::getMedicineColumnSettings(doc.scope())))
        ids.append(c.value("id").toString());
    EXPECT_EQ(ids, (QStringList{"medicine", "dosage", "duration", "advice"}));
}

TEST_F(PrintSettingsStoreTest, TwoDoctorsKeepTheirOwnValues)
{
    ASSERT_TRUE(test::run(Print::saveFontSizeSettings(doc.scope(), {{"leftSection", 11}, {"rightSection", 12}})));
    doc.signIn("8");
    EXPECT_EQ(test::run(Print::getFontSizeSettings(doc.scope())).value("leftSection").toDouble(), 9);
    ASSERT_TRUE(test::run(Print::saveFontSizeSettings(doc.scope(), {{"leftSection", 7}, {"rightSection", 7}})));
    doc.signIn("7");
    EXPECT_EQ(test::run(Print::getFontSizeSettings(doc.scope())).value("leftSection").toDouble(), 11);
    EXPECT_EQ(doc.prefs().getDouble("u_8_print_left_section_font_size"), 7);
}

TEST_F(PrintSettingsStoreTest, AFailedGroupWriteLeavesTheOldGroupWhole)
{
    const QVariantMap first{{"top", 1},       {"bottom", 2},    {"left", 3}, {"right", 4}, {"leftColumnWidth", 5},
                            {"pageWidth", 6}, {"pageHeight", 7}};
    ASSERT_TRUE(test::run(Print::saveMarginSettings(doc.scope(), first)));
    doc.breakTheFile();
    QVariantMap second = first;
    for (auto it = second.begin(); it != second.end(); ++it)
        it.value() = it.value().toDouble() + 10;
    EXPECT_FALSE(test::run(Print::saveMarginSettings(doc.scope(), second)));
    const QVariantMap read = test::run(Print::getMarginSettings(doc.scope()));
    for (auto it = first.cbegin(); it != first.cend(); ++it)
        EXPECT_EQ(read.value(it.key()).toDouble(), it.value().toDouble()) << it.key().toStdString();
}

TEST_F(PrintSettingsStoreTest, AGroupWithAMissingValueWritesNothing)
{
    EXPECT_FALSE(test::run(Print::saveBorderSettings(doc.scope(), {{"lineStyle", 2}, {"lineThickness", 1.0}})));
    EXPECT_FALSE(doc.prefs().containsKey(doc.k("print_line_style")));
}

TEST_F(PrintSettingsStoreTest, SpacingWritesThreeKeysAndReadsSix)
{
    ASSERT_TRUE(test::run(Print::saveSpacingSettings(
        doc.scope(), {{"sectionSpacing", 6}, {"medicineRowSpacing", 5}, {"lineHeight", 1.5}})));
    const QVariantMap s = test::run(Print::getSpacingSettings(doc.scope()));
    EXPECT_EQ(s.value("sectionSpacing").toDouble(), 6);
    EXPECT_EQ(s.value("lineHeight").toDouble(), 1.5);
    EXPECT_EQ(s.value("scheduleIndent").toDouble(), 16);
    EXPECT_EQ(s.value("scheduleLineGap").toDouble(), 2);
    EXPECT_EQ(s.value("scheduleColumnGap").toDouble(), 8);
}

TEST_F(PrintSettingsStoreTest, UnreadableColumnTextReadsAsTheDefaultList)
{
    for (const QString stored : {"", "not json", "{\"id\":\"medicine\"}"}) {
        doc.prefs().setString(doc.k("medicine_column_settings"), stored);
        EXPECT_EQ(test::run(Print::getMedicineColumnSettings(doc.scope())).size(), 4) << stored.toStdString();
    }
    ASSERT_TRUE(test::run(Print::saveMedicineColumnSettings(doc.scope(), {{{"id", "advice"}, {"width", 90}}})));
    const auto columns = test::run(Print::getMedicineColumnSettings(doc.scope()));
    ASSERT_EQ(columns.size(), 1);
    EXPECT_EQ(columns.first().value("width").toInt(), 90);
}

TEST_F(PrintSettingsStoreTest, SectionVisibilityGoesThroughTheLayoutKeys)
{
    ASSERT_TRUE(test::run(Print::saveSectionVisibilitySettings(
        doc.scope(), {{"showOtNote", false}, {"showSignature", false}, {"showHistory", true}})));
    EXPECT_EQ(doc.prefs().getBool(doc.k("print_setting_otNote")), false);
    // The older key of the operation note is "print_show_otnote", kept in step.
    EXPECT_EQ(doc.prefs().getBool(doc.k("print_show_otnote")), false);
    EXPECT_FALSE(doc.prefs().containsKey(doc.k("print_setting_signature")));
    const auto legacy = test::run(Print::getSectionVisibilitySettings(doc.scope()));
    EXPECT_EQ(legacy.size(), 12);
    EXPECT_FALSE(legacy.value("showOtNote"));
    EXPECT_TRUE(legacy.value("showHistory"));
    EXPECT_TRUE(legacy.value("showDiagnosis"));
}

TEST_F(PrintSettingsStoreTest, OlderOperationNoteKeyAloneHidesIt)
{
    doc.prefs().setBool(doc.k("print_show_otnote"), false);
    EXPECT_FALSE(test::run(Layout::loadPrintVisibility(doc.scope())).value("otNote"));
}

TEST_F(PrintSettingsStoreTest, SectionOrdersAreNormalised)
{
    struct Case
    {
        QString left, right;
        QStringList wantLeft, wantRight;
    };
    const QStringList defaults = Layout::defaultLeftSectionOrder();
    QStringList withoutDiagnosis = defaults;
    withoutDiagnosis.removeAll("diagnosis");
    const QList<Case> cases{
        {"", "", defaults, {"medicines", "advice", "signature"}},
        {" plan , chiefComplaint,, plan,bogus",
         "",
         {"plan", "otNote", "chiefComplaint", "systemicEnquiry", "comorbidities", "history", "examination", "diagnosis",
          "investigation", "reports", "treatmentPlan", "riskFactor", "followUp", "referral", "notes"},
         {"medicines", "advice", "signature"}},
        {"", "advice,diagnosis,medicines", withoutDiagnosis, {"advice", "diagnosis", "medicines", "signature"}},
        {"medicines,chiefComplaint", "", defaults, {"medicines", "advice", "signature"}},
    };
    for (const Case &c : cases) {
        doc.prefs().setString(doc.k("layout_section_order_left"), c.left);
        doc.prefs().setString(doc.k("layout_section_order_right"), c.right);
        const SectionOrders orders = test::run(Layout::loadSectionOrders(doc.scope()));
        EXPECT_EQ(orders.left, c.wantLeft) << c.left.toStdString();
        EXPECT_EQ(orders.right, c.wantRight) << c.right.toStdString();
    }
}

TEST_F(PrintSettingsStoreTest, SavingTheOrderAndSignatureNotifies)
{
    SectionOrderBus orderBus;
    SignatureLayoutBus signatureBus;
    QSignalSpy orders(&orderBus, &SectionOrderBus::changed);
    QSignalSpy signature(&signatureBus, &SignatureLayoutBus::changed);
    ASSERT_TRUE(test::run(Layout::saveSectionOrder(doc.scope(), {"diagnosis"}, {"medicines"}, &orderBus)));
    EXPECT_EQ(doc.prefs().getString(doc.k("layout_section_order_left")), "diagnosis");
    ASSERT_TRUE(test::run(Layout::saveSignaturePlacement(doc.scope(), SignaturePlacement::both, &signatureBus)));
    EXPECT_EQ(orders.size(), 1);
    EXPECT_EQ(signature.size(), 1);
    EXPECT_EQ(test::run(Layout::loadSignaturePlacement(doc.scope())), SignaturePlacement::both);
    doc.prefs().setString(doc.k("layout_signature_placement"), "middle");
    EXPECT_EQ(test::run(Layout::loadSignaturePlacement(doc.scope())), SignaturePlacement::right);
}

TEST_F(PrintSettingsStoreTest, ScreenVisibilityFollowsPrintUntilSet)
{
    EXPECT_FALSE(test::run(Layout::loadScreenVisibility(doc.scope())).value("history"));
    ASSERT_TRUE(test::run(Layout::setPrintVisible(doc.scope(), "history", true)));
    EXPECT_TRUE(test::run(Layout::loadScreenVisibility(doc.scope())).value("history"));
    ASSERT_TRUE(test::run(Layout::saveScreenVisibility(doc.scope(), {{"history", false}})));
    EXPECT_FALSE(test::run(Layout::loadScreenVisibility(doc.scope())).value("history"));
    EXPECT_TRUE(test::run(Layout::loadPrintVisibility(doc.scope())).value("history"));
}

TEST_F(PrintSettingsStoreTest, PlacementsAndTitles)
{
    EXPECT_EQ(test::run(Layout::loadPlanPlacement(doc.scope())), "left");
    ASSERT_TRUE(test::run(Layout::saveTreatmentPlanPlacement(doc.scope(), "rightBelowAdvice")));
    EXPECT_EQ(test::run(Layout::loadTreatmentPlanPlacement(doc.scope())), "rightBelowAdvice");
    ASSERT_TRUE(test::run(Layout::savePlanHeaderText(doc.scope(), "   ")));
    EXPECT_EQ(test::run(Layout::loadPlanHeaderText(doc.scope())), "Surgical Plan");
    EXPECT_EQ(test::run(Layout::loadComorbiditiesPlacement(doc.scope())), "insideHistory");
    EXPECT_TRUE(Layout::comorbiditiesIsStandalone("standalone"));
    EXPECT_FALSE(Layout::comorbiditiesIsStandalone("Standalone"));
}

TEST(PrescriptionLayoutEditBusTest, MovesSections)
{
    PrescriptionLayoutEditBus bus;
    QSignalSpy changed(&bus, &PrescriptionLayoutEditBus::changed);
    bus.moveSection("nothing", SectionMoveAction::up);
    EXPECT_EQ(changed.size(), 0);

    bus.enterEditMode({"chiefComplaint", "diagnosis"}, {"advice", "medicines", "signature"});
    bus.moveSection("chiefComplaint", SectionMoveAction::up);
    EXPECT_EQ(bus.leftOrder(), (QStringList{"chiefComplaint", "diagnosis"}));
    bus.moveSection("medicines", SectionMoveAction::toRight);
    EXPECT_EQ(bus.rightOrder(), (QStringList{"advice", "medicines", "signature"}));
    bus.moveSection("diagnosis", SectionMoveAction::toRight);
    EXPECT_EQ(bus.leftOrder(), (QStringList{"chiefComplaint"}));
    EXPECT_EQ(bus.rightOrder(), (QStringList{"diagnosis", "advice", "medicines", "signature"}));
    bus.moveSection("diagnosis", SectionMoveAction::down);
    EXPECT_EQ(bus.rightOrder(), (QStringList{"advice", "diagnosis", "medicines", "signature"}));
    bus.moveSection("diagnosis", SectionMoveAction::toLeft);
    EXPECT_EQ(bus.leftOrder(), (QStringList{"chiefComplaint", "diagnosis"}));
    EXPECT_EQ(changed.size(), 6);
    bus.exitEditMode();
    bus.exitEditMode();
    EXPECT_EQ(changed.size(), 7);
    EXPECT_FALSE(bus.editing());
}

} // namespace
