#include "widgets/clinical/inline_panel_header.h"
#include "widgets/clinical/popup/expanded_workspace_scope.h"
#include "widgets/clinical/popup_items_layout.h"

#include <QGridLayout>
#include <QLabel>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace orvanta;

TEST(PopupItemsLayoutTest, GridOrFlowAndTheScopeTexts)
{
    QList<QWidget *> five;
    for (int i = 0; i < 5; ++i)
        five << new QLabel(QString::number(i));
    std::unique_ptr<QWidget> grid(PopupItemsLayout::build(2, five, 6, 6));
    auto *layout = qobject_cast<QGridLayout *>(grid->layout());
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->rowCount(), 3);
    EXPECT_EQ(layout->columnCount(), 2);
    EXPECT_FALSE(layout->itemAtPosition(2, 1)); // the short last row keeps its empty cell

    std::unique_ptr<QWidget> flow(PopupItemsLayout::build(0, {new QLabel("a")}, 6, 6));
    EXPECT_FALSE(qobject_cast<QGridLayout *>(flow->layout()));
    EXPECT_EQ(PopupItemsLayout::build(2, {}, 0, 0), nullptr);
    EXPECT_EQ(PopupItemsLayout::columnsFor(7), 3);

    EXPECT_EQ(PopupItemsLayout::widenText(0), "");
    EXPECT_EQ(PopupItemsLayout::widenText(1), "1 more match outside your list");
    EXPECT_EQ(PopupItemsLayout::widenText(7), "7 more matches outside your list");
    EXPECT_EQ(PopupItemsLayout::browseCaption(5, 40), "My list · 5 of 40");
}

TEST(InlinePanelHeaderTest, OffersTheSectionsOnlyInsideTheExpandedHost)
{
    int shown = 0, closed = 0;
    ExpandedWorkspaceScope scope([&] { ++shown; });
    auto *header = new InlinePanelHeader({.title = "Dx", .onClose = [&] { ++closed; }}, &scope);
    scope.show();
    ASSERT_TRUE(header->showSectionsButton()->isVisible());
    header->showSectionsButton()->click();
    header->findChild<QToolButton *>("closeButton")->click();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(closed, 1);

    InlinePanelHeader floating({.title = "Dx", .onClose = [] {}});
    floating.show();
    EXPECT_FALSE(floating.showSectionsButton()->isVisible());
}
