#include "widgets/clinical/t2/t2_clinical_rx_row.h"
#include "widgets/clinical/t2/t2_picker_chip.h"
#include "widgets/clinical/t2/t2_popup_surface.h"
#include "widgets/clinical/t2/t2_soft_tab_bar.h"

#include <QEnterEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace orvanta;

namespace {
void hover(QWidget *w)
{
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QCoreApplication::sendEvent(w, &enter);
}
} // namespace

TEST(T2ChromeTest, ChipsRowsAndTabsShowTheirStates)
{
    T2PickerChip idle("Asthma", false, [] {});
    EXPECT_EQ(idle.background(), QColor(Qt::white));
    hover(&idle);
    EXPECT_EQ(idle.background(), QColor(0xFFDBEAFE));
    EXPECT_EQ(idle.foreground(), QColor(0xFF1D4ED8));
    T2PickerChip selected("Asthma", true, [] {});
    hover(&selected); // selected wins over hovered
    EXPECT_EQ(selected.background(), QColor(0xFF059669));

    int taps = 0, removes = 0;
    T2ClinicalRxRow row(
        "CBC", "   ", [&] { ++taps; }, [&] { ++removes; }, false);
    EXPECT_EQ(row.detailLabel(), nullptr); // a blank detail shows the name alone
    EXPECT_EQ(row.findChild<QLabel *>("listMarker")->text(), "•");
    row.resize(200, 30);
    QTest::mouseClick(&row, Qt::LeftButton, {}, QPoint(40, 10));
    row.removeButton()->click();
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(removes, 1);

    T2SoftTabBar none({});
    EXPECT_TRUE(none.tabs().isEmpty());
    int picked = -1;
    T2SoftTabBar bar({{"All", [&] { picked = 0; }, true}, {"Mine", [&] { picked = 1; }, false}});
    bar.tabs()[1]->click();
    EXPECT_EQ(picked, 1);
    EXPECT_TRUE(bar.tabs()[0]->property("selected").toBool());
}

TEST(T2ChromeTest, SurfaceClipsItsContentUnderABorderThatLetsPressesThrough)
{
    auto *content = new QPushButton(QStringLiteral("content"));
    T2PopupSurface surface(content);
    surface.resize(200, 100);
    surface.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&surface));
    EXPECT_EQ(surface.border()->geometry(), surface.rect());
    EXPECT_EQ(surface.childAt(QPoint(100, 50)), content); // the border is blind to the pointer
    EXPECT_EQ(surface.children().last(), surface.border()); // drawn over the content
    EXPECT_FALSE(content->mask().contains(QPoint(0, 0))); // the corner is clipped
    EXPECT_TRUE(content->mask().contains(QPoint(100, 50)));
    QSignalSpy clicked(content, &QPushButton::clicked);
    QTest::mouseClick(surface.childAt(QPoint(100, 50)), Qt::LeftButton);
    EXPECT_EQ(clicked.size(), 1);
}
