// The layouts' numbers and rules as tables: classic widths, panel height, template-2 split and
// popup placement, the medicine overlay, the indoor shares, the orders, move controls, drop
// and insertion indexes, section keys and lines, and the dismiss toggle.
#include "services/clinical/clinical_section_texts.h"
#include "services/prescription/prescription_workspace_state.h"
#include "widgets/prescription/layout/section_layout_rules.h"
#include "widgets/prescription/layout/template2_popup_state.h"
#include "widgets/prescription/layout/template2_section_id.h"
#include "widgets/prescription/layout/workspace_catalog.h"
#include "widgets/prescription/layout/workspace_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace orvanta;
namespace geo = orvanta::workspace_geometry;
namespace sl = orvanta::section_layout;

TEST(WorkspaceGeometryTest, ClassicColumnsAndDockedPanels)
{
    struct Case
    {
        double width;
        bool anyInner, middle, expanded;
        double left, room, docked, popup;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {1400, true, true, false, 280, 536, 350, 350},  // 0.18 x 1400 = 252 raised to 280
        {1400, true, true, true, 280, 536, 350, 536},   // expanded: 0.45 x 1400 = 630, held to the room
        {1400, false, true, false, 350, 466, 350, 350}, // no inner popup: 25 %
        {2400, false, false, true, 600, 1216, 600, 1080},
        {800, true, true, false, 280, -64, 280, 280},   // no room: every docked panel at its minimum
        {0, false, false, false, 280, -864, 280, 280},
        {-50, false, false, false, 280, -864, 280, 280},
        {nan, true, true, true, 280, -864, 280, 280},
    };
    for (const Case &c : cases) {
        const auto w = geo::classicWidths(c.width, c.anyInner, c.middle, c.expanded);
        SCOPED_TRACE(c.width);
        EXPECT_DOUBLE_EQ(w.leftColumn, c.left);
        EXPECT_DOUBLE_EQ(w.room, c.room);
        EXPECT_DOUBLE_EQ(w.dockedPanel, c.docked);
        EXPECT_DOUBLE_EQ(w.inlinePopup, c.popup);
    }
}

TEST(WorkspaceGeometryTest, RightColumnKeepsItsMinimumAndScrollsInstead)
{
    struct Case
    {
        double available, layout;
        bool scrolls;
    };
    const Case cases[] = {{900, 900, false}, {560, 560, false}, {800 - 280 - 1, 560, true}, {-64, 560, true}};
    for (const Case &c : cases) {
        const auto r = geo::rightColumn(c.available);
        EXPECT_DOUBLE_EQ(r.layoutWidth, c.layout) << c.available;
        EXPECT_EQ(r.scrolls, c.scrolls) << c.available;
    }
}

TEST(WorkspaceGeometryTest, PanelHeightStaysWithinTheBody)
{
    EXPECT_DOUBLE_EQ(geo::panelHeight(700, 64), 636);
    EXPECT_DOUBLE_EQ(geo::panelHeight(700, 900), 0) << "a footer taller than the body";
    EXPECT_DOUBLE_EQ(geo::panelHeight(-10, 64), 0);
    EXPECT_DOUBLE_EQ(geo::panelHeight(std::nan(""), 64), 0);
}

TEST(WorkspaceGeometryTest, ColumnSplitsAndIndoorShares)
{
    struct Case
    {
        int percent, left, right;
    };
    // A stored 90 shows 70/30; the template-2 and template-3 defaults 40/60 and 45/55.
    for (const Case &c : {Case{90, 70, 30}, Case{geo::kTemplate2DefaultPercent, 40, 60},
                          Case{geo::kTemplate3DefaultPercent, 45, 55}, Case{5, 20, 80}}) {
        const auto s = geo::columnSplit(c.percent);
        EXPECT_EQ(s.left, c.left) << c.percent;
        EXPECT_EQ(s.right, c.right) << c.percent;
    }
    struct Share
    {
        double position;
        int left, right;
    };
    for (const Share &c : {Share{0.6, 60, 40}, Share{0.29, 28, 72}, Share{0.5, 50, 50}, Share{1.7, 100, 0},
                           Share{std::nan(""), 50, 50}}) {
        const auto s = geo::indoorShares(c.position);
        EXPECT_EQ(s.left, c.left) << c.position;
        EXPECT_EQ(s.right, c.right) << c.position;
    }
    EXPECT_DOUBLE_EQ(geo::template2BottomClearance(0), 80);
    EXPECT_DOUBLE_EQ(geo::template2BottomClearance(64), 80);
    EXPECT_DOUBLE_EQ(geo::template2BottomClearance(72), 88);
}

TEST(WorkspaceGeometryTest, CompactPopupBesideItsSection)
{
    // Card 16..1584 x 80..980, clinical column ending at 600, footer at 900.
    geo::CompactPlacementInput in;
    in.card = QRectF(16, 80, 1568, 900);
    in.clinicalColumn = QRectF(16, 120, 584, 800);
    in.footer = QRectF(16, 900, 1568, 64);
    in.anchor = QRectF(24, 300, 560, 24);
    auto p = geo::compactPlacement(in);
    ASSERT_TRUE(p);
    EXPECT_DOUBLE_EQ(p->width, 940) << "62 % of 1568 is held to 940";
    EXPECT_DOUBLE_EQ(p->height, 530);
    EXPECT_DOUBLE_EQ(p->left, 608 - 16) << "starts right of the clinical column";
    EXPECT_DOUBLE_EQ(p->top, 300 - 80);
    EXPECT_DOUBLE_EQ(p->pointerOffset, 10) << "anchor top - popup top + 1 = 1, at least 10";

    in.fullHeight = true; // the examination takes the whole height
    p = geo::compactPlacement(in);
    EXPECT_DOUBLE_EQ(p->height, 892 - 88);
    EXPECT_DOUBLE_EQ(p->top, 88 - 80);
    EXPECT_DOUBLE_EQ(p->pointerOffset, 300 - 88 + 1);

    in.fullHeight = false;
    in.card = QRectF(0, 0, 800, 900); // 660 wide where the card allows it
    in.clinicalColumn.reset();
    in.footer.reset();
    in.anchor = QRectF(500, 800, 100, 24);
    p = geo::compactPlacement(in);
    EXPECT_DOUBLE_EQ(p->width, 660);
    EXPECT_DOUBLE_EQ(p->left, 800 - 8 - 660) << "pulled left to end at the right limit";
    EXPECT_DOUBLE_EQ(p->top, 892 - 530) << "pulled up above the bottom limit";

    in.card = QRectF(0, 0, 200, 900); // narrower than 256: 240 wide, never negative
    p = geo::compactPlacement(in);
    EXPECT_DOUBLE_EQ(p->width, 240);
    EXPECT_DOUBLE_EQ(p->left, 8);

    in.anchor.reset();
    EXPECT_FALSE(geo::compactPlacement(in)) << "no anchor laid out: no layout";
}

TEST(WorkspaceGeometryTest, MedicineOverlayOnA1600By1000Screen)
{
    geo::MedicineOverlayInput in;
    in.screen = QSizeF(1600, 1000);
    in.card = QRectF(16, 80, 1568, 900);
    in.leftColumn = QRectF(16, 130, 584, 700);
    in.footer = QRectF(16, 900, 1568, 64);
    in.medicinesBlock = QRectF(620, 140, 900, 200);
    const auto o = geo::medicineOverlay(in);
    ASSERT_TRUE(o);
    EXPECT_DOUBLE_EQ(o->left, 608);
    EXPECT_DOUBLE_EQ(o->top, 88);
    EXPECT_DOUBLE_EQ(o->width, 968);
    EXPECT_DOUBLE_EQ(o->height, 796);
    EXPECT_DOUBLE_EQ(o->pointerOffset, 52);
    EXPECT_EQ(geo::medicineClampBounds(in), QRectF(QPointF(608, 88), QPointF(1576, 884)));

    in.template3 = true; // template 3 starts at the container's left edge
    EXPECT_DOUBLE_EQ(geo::medicineOverlay(in)->left, 24);
    EXPECT_DOUBLE_EQ(geo::medicineClampBounds(in).left(), 24);

    // Only the block laid out: 14 above its bottom edge, the right limit 56 from the screen's.
    geo::MedicineOverlayInput bare;
    bare.screen = QSizeF(1600, 1000);
    bare.medicinesBlock = QRectF(620, 140, 900, 200);
    const auto b = geo::medicineOverlay(bare);
    EXPECT_DOUBLE_EQ(b->left, 620);
    EXPECT_DOUBLE_EQ(b->top, 326);
    EXPECT_DOUBLE_EQ(b->width, 1544 - 620);
    EXPECT_DOUBLE_EQ(b->height, 928 - 326);
    bare.medicinesBlock.reset();
    EXPECT_FALSE(geo::medicineOverlay(bare));
}

TEST(WorkspaceGeometryTest, SignatureDashes)
{
    for (auto [width, dashes] : {std::pair{160.0, 20}, {80.0, 10}, {2.0, 1}, {0.0, 1}, {1000.0, 40}})
        EXPECT_EQ(geo::signatureDashCount(width), dashes) << width;
}

TEST(SectionLayoutRulesTest, OrdersDropRepeatsAndLeftKeysFromTheRight)
{
    const QStringList left = sl::activeLeftOrder({"diagnosis", "plan", "diagnosis", "signature"});
    EXPECT_EQ(left, QStringList({"diagnosis", "plan", "signature"}));
    EXPECT_EQ(sl::activeRightOrder({"medicines", "signature", "advice", "medicines"}, left),
              QStringList({"medicines", "advice"}));
}

TEST(SectionLayoutRulesTest, Template2ColumnFilter)
{
    const QStringList order{"chiefComplaint", "comorbidities", "history", "notes", "signature", "unknownKey"};
    struct Case
    {
        sl::ColumnFilter filter;
        QStringList expected;
    };
    const QHash<QString, bool> hidden{{"history", false}, {"notes", false}};
    const Case cases[] = {
        {{true, false, hidden, sl::SignaturePlacement::right, false}, {"chiefComplaint"}},
        {{true, false, hidden, sl::SignaturePlacement::both, true}, {"chiefComplaint", "comorbidities", "signature"}},
        {{true, true, hidden, sl::SignaturePlacement::left, false}, {"chiefComplaint", "history", "notes", "signature"}},
        {{false, false, {}, sl::SignaturePlacement::right, false}, {"chiefComplaint", "history", "notes", "signature"}},
        {{false, false, {}, sl::SignaturePlacement::left, false}, {"chiefComplaint", "history", "notes"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(sl::visibleTemplate2Keys(order, c.filter), c.expected);
}

TEST(SectionLayoutRulesTest, MoveControls)
{
    using B = sl::MoveButtons;
    struct Case
    {
        int position, count, column;
        B expected;
    };
    const Case cases[] = {
        {0, 3, 0, {false, false, true, true}},   {1, 3, 0, {false, true, true, true}},
        {2, 3, 1, {true, true, false, false}},   {0, 1, 1, {true, false, false, false}},
        {-1, 3, 0, {false, false, false, true}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(sl::moveButtons(c.position, c.count, c.column), c.expected) << c.position << "/" << c.count;
    EXPECT_EQ(sl::classicRightColumnMoveButtons(0, 3), (B{true, false, true, false}));
}

TEST(SectionLayoutRulesTest, DropAndInsertionIndexes)
{
    for (auto [from, to, lands] : {std::tuple{1, 4, 3}, {0, 3, 2}, {3, 0, 0}, {2, 2, 2}})
        EXPECT_EQ(ClinicalSectionTexts::dropIndex(from, to), lands) << from << "->" << to;

    // An instruction line at 2 moves the insertion point to 3; the next medicine without an
    // index lands there; a second line at 2 lands at 2 and pushes the first to 3.
    PrescriptionWorkspaceState state({.meaningfulContent = [](const QJsonObject &) { return true; }});
    state.setMedicines({Medicine{.id = "a"}, Medicine{.id = "b"}, Medicine{.id = "c"}});
    state.addInstructionLine(2);
    EXPECT_EQ(state.insertionPoint(), 3);
    state.addMedicine(Medicine{.id = "d"});
    state.addInstructionLine(2);
    QStringList order;
    for (const Medicine &m : state.medicines())
        order << (m.isNote() ? QStringLiteral("note") : m.id);
    EXPECT_EQ(order, QStringList({"a", "b", "note", "note", "d", "c"}));
}

TEST(Template2SectionIdTest, KeysTitlesAndCatalogue)
{
    using Id = Template2SectionId;
    EXPECT_EQ(template2::fromWorkspaceKey("chiefComplaintItem:3"), Id::chiefComplaint);
    EXPECT_EQ(template2::fromWorkspaceKey("signature"), Id::signature);
    EXPECT_EQ(template2::fromWorkspaceKey("notes"), Id::notes);
    EXPECT_EQ(template2::fromWorkspaceKey("medicines"), Id::medicines);
    EXPECT_FALSE(template2::fromWorkspaceKey("Diagnosis"));
    EXPECT_FALSE(template2::workspaceKey(Id::notes));
    EXPECT_FALSE(template2::workspaceKey(Id::signature));
    EXPECT_EQ(template2::title(Id::medicines), "Rx");
    EXPECT_EQ(template2::allSections().size(), 18);
    EXPECT_TRUE(template2::opensCompact("examination"));
    EXPECT_FALSE(template2::opensCompact("plan"));

    EXPECT_EQ(workspace_catalog::ownedSectionKeys().size(), 13);
    EXPECT_FALSE(workspace_catalog::ownedSectionKeys().contains("referral"));
    EXPECT_EQ(workspace_catalog::railKeys().size(), 12);
    EXPECT_EQ(workspace_catalog::label("reports"), "reports");
    EXPECT_EQ(workspace_catalog::tooltip("reports"), "reports — double-click to show sections");
    EXPECT_EQ(workspace_catalog::chipSection("riskFactor"), "complaint");
    EXPECT_EQ(workspace_catalog::chipSection("treatmentPlan"), "treatment");
}

TEST(Template2SectionIdTest, LinesFromThePrescription)
{
    EXPECT_EQ(template2::splitLines(" a;;b\n\n c ;"), QStringList({"a", "b", "c"}));
    // A heading, two findings in one bulleted line, the first again in lower case.
    EXPECT_EQ(template2::examinationLines("General Examination:\n• Pallor; Oedema\nPALLOR\u200B"),
              QStringList({"Pallor", "Oedema"}));
    EXPECT_EQ(template2::withoutLeadingMarker("  •- item"), "item");
    EXPECT_EQ(template2::withoutLeadingMarker("• - item"), "- item") << "one run of markers only";

    PrescriptionWorkspaceState state({.meaningfulContent = [](const QJsonObject &) { return true; }});
    ClinicalData d;
    d.notes = "one;;two\n\nthree";
    d.pastReportData = {{{"title", " CBC "}}, {{"file_name", "xray.pdf"}}, {{"note", "nameless"}}};
    state.setClinicalData(d);
    state.setFollowUpItems({"CBC", " "});
    EXPECT_EQ(template2::sectionLines(Template2SectionId::notes, state, false), QStringList({"one", "two", "three"}));
    EXPECT_EQ(template2::sectionLines(Template2SectionId::reports, state, false), QStringList({"CBC", "xray.pdf"}));
    EXPECT_EQ(template2::sectionLines(Template2SectionId::followUp, state, false), QStringList({"CBC"}));
}

TEST(Template2PopupStateTest, TheClickThatClosesAnEditorDoesNotReopenIt)
{
    qint64 now = 1'000'000;
    Template2PopupState s([&] { return now; });
    using O = Template2PopupState::Opened;
    EXPECT_EQ(s.open("diagnosis"), O::section);
    s.closeFromOutside();
    now += 120;
    EXPECT_EQ(s.open("diagnosis"), O::nothing) << "the same press";
    EXPECT_FALSE(s.anyOpen());
    now += 400;
    EXPECT_EQ(s.open("diagnosis"), O::section) << "a later click";

    EXPECT_EQ(s.open("advice"), O::advice);
    s.closeFromOutside();
    now += 50;
    EXPECT_EQ(s.open("investigation"), O::section) << "the recorded key is advice";
    EXPECT_EQ(s.activeKey(), "investigation");
}
