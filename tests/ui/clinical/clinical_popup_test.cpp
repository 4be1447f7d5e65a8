#include "widgets/clinical/popup/clinical_overlay_layout.h"
#include "widgets/clinical/popup/clinical_overlay_pointer.h"
#include "widgets/clinical/popup/clinical_overlay_zoom_control.h"
#include "widgets/clinical/popup/clinical_popup.h"
#include "widgets/clinical/popup/expanded_workspace_scope.h"
#include "widgets/clinical/popup/overlay_arrow_scope.h"
#include "widgets/clinical/popup/picker_zoom.h"

#include "services/config/preferences.h"
#include "support/test_support.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace orvanta;
using Layout = ClinicalOverlayLayout;

namespace {
void expectLayout(const Layout &l, double left, double top, double width, double height, double offset)
{
    EXPECT_DOUBLE_EQ(l.left, left);
    EXPECT_DOUBLE_EQ(l.top, top);
    EXPECT_DOUBLE_EQ(l.width, width);
    EXPECT_DOUBLE_EQ(l.height, height);
    EXPECT_DOUBLE_EQ(l.pointerOffset, offset);
}
} // namespace

TEST(ClinicalOverlayLayoutTest, PlacementsAndClampOverTheirEdgeCases)
{
    const QSizeF screen(1600, 1000);
    const ContentAreaBounds bounds{900, 100};
    struct Case
    {
        const char *name;
        Layout got;
        double left, top, width, height, offset;
    };
    const Case cases[] = {
        {"beside, anchor at 120", Layout::besideLeftColumn({40, 120, 100, 20}, bounds, 300.0, screen, 1400.0), 308, 100,
         1076, 530, 21},
        {"beside, anchor at 800 slides down",
         Layout::besideLeftColumn({40, 800, 100, 20}, bounds, 300.0, screen, 1400.0), 308, 308, 1076, 530, 493},
        {"beside, content edge 100 right of the column",
         Layout::besideLeftColumn({40, 120, 100, 20}, bounds, 300.0, screen, 400.0), 308, 100, 260, 530, 21},
        {"beside, no bounds nor edges",
         Layout::besideLeftColumn({40, 600, 200, 20}, std::nullopt, std::nullopt, screen), 248, 600, 1336, 312, 10},
        {"over the clinical column, nothing known",
         Layout::overClinicalColumn(std::nullopt, std::nullopt, screen, std::nullopt), 16, 88, 384, 840, 10},
        {"below a medicines anchor at the right edge",
         Layout::overMedicinesColumn(std::nullopt, std::nullopt, screen, {1500, 300, 80, 30}), 1500, 320, 280, 608, 48},
        {"clamp a 300-wide layout into 0..1000", Layout::clamp({100, 100, 300, 400, 30}, QRectF(0, 0, 1000, 800)), 100,
         100, 360, 400, 30},
        {"clamp a layout at left 900, 400 wide", Layout::clamp({900, 100, 400, 400, 10}, QRectF(0, 0, 1000, 800)), 640,
         100, 360, 400, 16},
        {"clamp into a too small rectangle keeps it", Layout::clamp({900, 100, 400, 400, 10}, QRectF(0, 0, 300, 200)),
         900, 100, 400, 400, 10},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        expectLayout(c.got, c.left, c.top, c.width, c.height, c.offset);
    }
    const Layout a{10, 10, 300, 300, 20};
    EXPECT_FALSE(Layout::differs(a, {10.4, 9.6, 300.5, 300, 20.5}));
    EXPECT_TRUE(Layout::differs(a, {10, 10, 300, 300, 20.6}));
}

TEST(ClinicalOverlayPointerTest, BubbleKeepsThePointerOnTheCard)
{
    const auto tipY = [](double offset, double height) {
        const QPainterPath p
            = ClinicalOverlayPointer::bubblePath(true, OverlayPointerSide::left, {300, height}, offset);
        for (int i = 0; i < p.elementCount(); ++i)
            if (p.elementAt(i).x == 0)
                return p.elementAt(i).y;
        return -1.0;
    };
    EXPECT_DOUBLE_EQ(tipY(0, 200), 12 + 9); // never above the rounded corner
    EXPECT_DOUBLE_EQ(tipY(100, 200), 100 + 9);
    EXPECT_DOUBLE_EQ(tipY(500, 200), 170 + 9); // never below height - 30
    EXPECT_DOUBLE_EQ(tipY(100, 40), 12 + 9); // a short card keeps the base at 12
    // Without the pointer: a plain rounded rectangle over the whole size.
    EXPECT_EQ(ClinicalOverlayPointer::bubblePath(false, OverlayPointerSide::left, {300, 200}, 50).boundingRect(),
              QRectF(0, 0, 300, 200));

    // Docked inside the expanded host, the pointer goes and its padding with it.
    ExpandedWorkspaceScope scope([] {});
    auto *pointer = new ClinicalOverlayPointer(new QWidget, OverlayPointerSide::left, false, 14, &scope);
    EXPECT_FALSE(pointer->showsPointer());
    ClinicalOverlayPointer floating(new QWidget, OverlayPointerSide::left, false);
    EXPECT_TRUE(floating.showsPointer());
    EXPECT_EQ(floating.layout()->contentsMargins().left(), 11);
}

TEST(ClinicalOverlayPointerTest, CardsFillTheirHostOrStayWithin520)
{
    QWidget docked;
    auto *card = new QWidget(&docked);
    ClinicalOverlayPointer::constrainCard(card);
    EXPECT_EQ(card->maximumHeight(), 520);
    EXPECT_EQ(card->minimumHeight(), 200);
    EXPECT_TRUE(ClinicalOverlayPointer::cardStyleSheet("card", true).contains("2px solid #94A3B8"));
    EXPECT_TRUE(ClinicalOverlayPointer::cardStyleSheet("card", false).contains("1.85px solid #CBD5E1"));
    EXPECT_EQ(OverlayArrowScope::insetPadding(card, {1280, 800}), QMargins()); // no host: no insets
}

TEST(ClinicalPopupTest, OriginFollowsTheAnchor)
{
    EXPECT_EQ(ClinicalPopup::originAlignment({500, 0}, {1000, 800}), QPointF(0, -1));
    EXPECT_EQ(ClinicalPopup::originAlignment({-50, 1200}, {1000, 800}), QPointF(-1, 1));
    EXPECT_EQ(ClinicalPopup::originAlignment({10, 10}, {0, 0}), QPointF(0, -1));
}

namespace {
// A window with a left column holding the anchor, and a button beside where the popup opens.
struct PopupFixture
{
    QWidget window;
    QWidget *column = new QWidget(&window);
    QPushButton *anchor = new QPushButton(QStringLiteral("Diagnosis"), column);
    QPushButton *below = new QPushButton(QStringLiteral("Below"), &window);
    QLineEdit *picker = nullptr;
    int commits = 0;
    int dismissals = 0;
    int outsidePresses = 0;

    PopupFixture()
    {
        window.resize(1280, 800);
        column->setGeometry(0, 0, 300, 800);
        anchor->setGeometry(20, 120, 120, 24);
        below->setGeometry(20, 700, 120, 30); // under the clinical column, not under the popup
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    QPointer<ClinicalPopup> open(ClinicalPopupOptions options = {})
    {
        options.onOutsidePress = [this] { ++outsidePresses; };
        return ClinicalPopup::show(
            anchor,
            [this](const ClinicalPopupBuilderArgs &args) {
                picker = new QLineEdit;
                picker->setObjectName(QStringLiteral("picker"));
                args.registerCommit([this] { ++commits; });
                return picker;
            },
            [this] { ++dismissals; }, std::move(options));
    }
};
} // namespace

TEST(ClinicalPopupTest, EscapeCommitsOnceAndCloses)
{
    PopupFixture f;
    ClinicalPopupOptions options;
    options.leftColumnRightEdge = [] { return std::optional<double>(300); };
    auto popup = f.open(options);
    ASSERT_TRUE(popup);
    ASSERT_TRUE(f.picker);
    EXPECT_EQ(popup->host()->currentLayout()->left, 308); // beside the left column
    QTest::keyClick(f.picker, Qt::Key_Escape);
    QTest::keyClick(f.picker, Qt::Key_Escape); // during the closing transition
    EXPECT_EQ(f.commits, 1);
    QTRY_COMPARE(f.dismissals, 1);
    QTRY_VERIFY(!popup);
    EXPECT_EQ(f.commits, 1);
}

TEST(ClinicalPopupTest, OutsidePressCommitsClosesAndStillReachesTheButtonBelow)
{
    PopupFixture f;
    QSignalSpy clicked(f.below, &QPushButton::clicked);
    auto popup = f.open();
    ASSERT_TRUE(popup);
    QTest::mouseClick(f.below, Qt::LeftButton);
    EXPECT_EQ(f.outsidePresses, 1);
    EXPECT_EQ(f.commits, 1);
    EXPECT_EQ(clicked.count(), 1);
    QTRY_COMPARE(f.dismissals, 1);

    // A press inside the popup is the picker's own; one on the anchor is the anchor's.
    auto second = f.open();
    ASSERT_TRUE(second);
    QTest::mouseClick(f.picker, Qt::LeftButton);
    QTest::mouseClick(f.anchor, Qt::LeftButton);
    EXPECT_EQ(f.commits, 1);
    EXPECT_FALSE(second->isClosing());
    second->close(); // bypasses the commit
    QTRY_COMPARE(f.dismissals, 2);
    EXPECT_EQ(f.commits, 1);
}

TEST(ClinicalPopupTest, AnAnchorNotShownOpensNothingAndFollowingMovesTheAnchor)
{
    PopupFixture f;
    f.anchor->hide();
    EXPECT_FALSE(f.open());
    EXPECT_EQ(f.dismissals, 1);

    f.anchor->show();
    auto popup = f.open();
    ASSERT_TRUE(popup);
    QTRY_VERIFY(popup->isMounted());
    const double before = popup->host()->currentLayout()->top;
    f.anchor->move(20, 500); // the workspace scrolled or grew above the section
    QTRY_VERIFY(popup->host()->currentLayout()->top > before);
    f.anchor->hide(); // the anchor went: the popup stays where it was
    const auto kept = *popup->host()->currentLayout();
    QCoreApplication::processEvents();
    EXPECT_FALSE(Layout::differs(kept, *popup->host()->currentLayout()));
    popup->commitAndClose();
    QTRY_COMPARE(f.dismissals, 2);
}

TEST(ClinicalPopupTest, DeferredPickerMountsAfterOpening)
{
    PopupFixture f;
    ClinicalPopupOptions options;
    options.deferChildMount = true;
    auto popup = f.open(options);
    ASSERT_TRUE(popup);
    EXPECT_FALSE(popup->isMounted());
    EXPECT_TRUE(popup->host()->findChild<QWidget *>(QStringLiteral("clinicalPopupPlaceholder"))->isVisible());
    QTRY_VERIFY(popup->isMounted());
    EXPECT_TRUE(f.picker->isVisible());
    popup->commitAndClose();
    QTRY_COMPARE(f.dismissals, 1);
}

TEST(PickerZoomTest, StepsClampAndPersistPerPickerAcrossARestart)
{
    test::TempDir dir;
    Preferences::useFileForTesting(dir.file("prefs.ini"));
    {
        PickerZoom zoom(Preferences::instance(), "examination", "examination_popup_zoom_");
        QWidget host;
        auto *control = zoom.makeControl(&host);
        EXPECT_EQ(control->percentButton()->text(), "100%");
        EXPECT_FALSE(control->percentButton()->isEnabled());
        control->zoomInButton()->click();
        control->zoomInButton()->click();
        EXPECT_DOUBLE_EQ(zoom.zoom(), 1.1);
        EXPECT_EQ(control->percentButton()->text(), "110%");
        EXPECT_EQ(control->percentButton()->toolTip(), "Reset to 100%");
        zoom.setZoom(0.76);
        control->zoomOutButton()->click();
        EXPECT_DOUBLE_EQ(zoom.zoom(), 0.75);
        EXPECT_FALSE(control->zoomOutButton()->isEnabled());
        EXPECT_EQ(control->zoomOutButton()->toolTip(), "Minimum zoom reached");
        zoom.setZoom(1.15);
        PickerZoom(Preferences::instance(), "diagnosis", "diagnosis_popup_zoom_").setZoom(0.9);
    }
    Preferences::useFileForTesting(dir.file("prefs.ini")); // the store opened afresh
    EXPECT_DOUBLE_EQ(PickerZoom(Preferences::instance(), "examination", "x_").zoom(), 1.15);
    EXPECT_DOUBLE_EQ(PickerZoom(Preferences::instance(), "diagnosis", "x_").zoom(), 0.9);
    EXPECT_DOUBLE_EQ(PickerZoom(Preferences::instance(), "plan", "x_").zoom(), 1.0);
}
