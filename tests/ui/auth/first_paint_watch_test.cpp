#include "screens/auth/first_paint_watch.h"
#include "support/test_support.h"

#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::test;

namespace {

TEST(FirstPaintWatch, CallsOnceAfterTheFirstPaintInsideTheRootOnly)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *shown = new QLabel(QStringLiteral("shown now"));
    auto *later = new QWidget;
    later->hide();
    layout->addWidget(shown);
    layout->addWidget(later);
    int inShown = 0;
    int inLater = 0;
    authui::onFirstPaint(shown, [&] { ++inShown; });
    authui::onFirstPaint(later, [&] { ++inLater; });

    processEvents();
    EXPECT_EQ(inShown, 0) << "nothing drawn before the window shows";
    window.show();
    ASSERT_TRUE(waitUntil([&] { return inShown == 1; }));
    shown->repaint();
    processEvents();
    EXPECT_EQ(inShown, 1);
    EXPECT_EQ(inLater, 0) << "a hidden widget has not reached the display";

    // A root that goes before it is drawn calls nothing.
    QPointer<QWidget> gone = later;
    delete later;
    processEvents();
    EXPECT_FALSE(gone);
    EXPECT_EQ(inLater, 0);
}

} // namespace
