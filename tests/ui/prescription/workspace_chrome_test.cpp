// The workspace's chrome around the card: the template picker drives the page's card, the tool rail
// hides the switched-off documents, the Rx mark draws the bundled picture (its text without
// it), the doctor header's detail line, and the signature strip's dashes.
#include "workspace_layouts_fixture.h"

#include "models/auth/user_model.h"
#include "widgets/prescription/doctor_info_display.h"
#include "widgets/prescription/prescription_history_card.h"
#include "widgets/prescription/patient_header_row.h"
#include "widgets/prescription/layout/prescription_advanced_rail.h"
#include "widgets/prescription/layout/prescription_ui_template_picker.h"
#include "widgets/prescription/prescription_footer.h"
#include "widgets/prescription/rx_symbol.h"

#include <QFontInfo>
#include <QPushButton>

using namespace orvanta;
using namespace orvanta::test;

namespace {

class WorkspaceChromeTest : public WorkspaceLayoutsFixture
{};

TEST_F(WorkspaceChromeTest, ThePickerSwitchesTheOpenWorkspace)
{
    auto *page = open();
    PrescriptionUiTemplatePicker picker(*uiTemplate);
    auto *current = picker.findChild<QPushButton *>("templateOption_template1");
    ASSERT_TRUE(current);
    EXPECT_TRUE(current->text().startsWith("Template 1 — Current"));
    EXPECT_TRUE(current->text().contains("Owns: 13 sections (clinical + medicines + advice)"));
    picker.findChild<QPushButton *>("templateOption_template3")->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(page->layoutTemplate(), PrescriptionUiTemplateId::template3);
    EXPECT_EQ(page->layoutWidget()->objectName(), "template3Card");
    EXPECT_EQ(PrescriptionUiTemplateProvider::resolveStored(QString("nonsense")), PrescriptionUiTemplateId::template1);
}

TEST_F(WorkspaceChromeTest, TheRailHidesSwitchedOffDocumentsAndColoursInteractionsBySeverity)
{
    QStringList opened;
    const auto open = [&](const QString &tool) { opened << tool; };
    PrescriptionAdvancedRail all(PrescriptionAdvancedRail::primaryItems(open, true, true), {});
    PrescriptionAdvancedRail fewer(PrescriptionAdvancedRail::primaryItems(open, false, false), {});
    EXPECT_EQ(all.buttonCount(), 9);
    EXPECT_EQ(fewer.buttonCount(), 7);
    PrescriptionAdvancedRail::primaryItems(open, true, true)[2].onTap();
    EXPECT_EQ(opened, QStringList{"scribe"});
    EXPECT_EQ(PrescriptionAdvancedRail::interactionColor("Contraindicated"), QColor(0xFFC62828));
    EXPECT_EQ(PrescriptionAdvancedRail::interactionColor("moderate"), QColor(0xFFE65100));
    EXPECT_EQ(PrescriptionAdvancedRail::interactionColor("minor"), QColor(0xFF1565C0));
}

TEST_F(WorkspaceChromeTest, TheRxMarkDrawsItsPictureAndFallsBackToText)
{
    RxSymbol drawn(30, Qt::black, true, nullptr, sourcePath("assets"));
    EXPECT_TRUE(drawn.usesDrawing());
    EXPECT_GE(drawn.sizeHint().width(), 39) << "1.3 x the size, then the comma";
    const QImage image = drawn.grab().toImage();
    bool inked = false;
    for (int x = 0; x < image.width() && !inked; ++x)
        for (int y = 0; y < image.height() && !inked; ++y)
            inked = image.pixelColor(x, y).lightness() < 60;
    EXPECT_TRUE(inked);
    RxSymbol text(30, Qt::black, false, nullptr, dir.path());
    EXPECT_FALSE(text.usesDrawing());
    const QString face = QFontInfo(RxSymbol::textFont(30)).family();
    EXPECT_TRUE(face.contains("Serif")) << face.toStdString();
}

TEST_F(WorkspaceChromeTest, DoctorHeaderAndSignature)
{
    auto user = std::make_shared<UserModel>();
    user->name = "Dr. Nadia Islam";
    user->phone = "01711000000";
    user->qualification = "MBBS";
    user->experienceYears = 0;
    EXPECT_EQ(DoctorInfoDisplay::detailLine(user.get()), "01711000000 • MBBS");
    DoctorInfoDisplay header;
    header.setUser(nullptr);
    EXPECT_EQ(header.nameText(), "Dr. Your Name");
    header.setUser(user);
    EXPECT_EQ(header.nameText(), "Dr. Nadia Islam");

    EXPECT_EQ(PrescriptionFooter::dashes(160).size(), 20);
    EXPECT_DOUBLE_EQ(PrescriptionFooter::dashes(160).last().right(), 157);
    PrescriptionFooter blank("  ", "", Qt::AlignRight);
    EXPECT_TRUE(blank.isHidden()) << "no signature without a name";
}

TEST_F(WorkspaceChromeTest, ThePatientBarMovesAboveTheCardWhenTheDoctorHeaderIsInTheTopBar)
{
    DoctorInfoDisplayProvider info(Preferences::instance(), doctor);
    info.setPlacement(DoctorInfoPlacement::topBar);
    info.setPatientBarPlacement(PatientBarPlacement::upperSection);
    doctorInfo = &info;
    auto *page = open();
    auto *upper = page->findChild<PatientHeaderRow *>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_TRUE(upper);
    EXPECT_TRUE(upper->isVisible()) << "the patient shows above the card";
    EXPECT_FALSE(page->layoutWidget()->findChild<PatientHeaderRow *>()->isVisible()) << "and not again inside it";
    EXPECT_FALSE(page->findChild<DoctorInfoDisplay *>()->isVisible());
    info.setPlacement(DoctorInfoPlacement::prescriptionTop);
    QCoreApplication::processEvents();
    EXPECT_TRUE(page->findChild<DoctorInfoDisplay *>()->isVisible());
    EXPECT_TRUE(page->layoutWidget()->findChild<PatientHeaderRow *>()->isVisible());
    EXPECT_FALSE(upper->isVisible());
    windows.clear();
}

TEST_F(WorkspaceChromeTest, HistoryCardsNumberVisitsAndShowDatesAsWritten)
{
    struct Case
    {
        QString in, out;
    };
    for (const Case &c : {Case{"2024-03-05T10:00:00", "5 Mar 2024"}, Case{"2024-12-31T23:30:00+06:00", "31 Dec 2024"},
                          Case{"05/03/2024", "05/03/2024"}, Case{"", ""}})
        EXPECT_EQ(PrescriptionHistoryCard::formatDate(c.in), c.out) << c.in.toStdString();
    EXPECT_EQ(PrescriptionHistoryCard::visitBadge(0, 3), "Visit #3");
    EXPECT_EQ(PrescriptionHistoryCard::visitBadge(2, 3), "Visit #1");
    const QString hundred(100, 'a');
    EXPECT_EQ(PrescriptionHistoryCard::complaintSummary(QVariantMap{{QStringLiteral("cc"), QVariant(hundred)}}), hundred);
    EXPECT_EQ(PrescriptionHistoryCard::complaintSummary(QVariantMap{{QStringLiteral("cc"), QVariant(hundred + "b")}}), hundred + "...");
    EXPECT_EQ(PrescriptionHistoryCard::complaintSummary(QVariantMap{}), "No complaint recorded");
}

} // namespace
