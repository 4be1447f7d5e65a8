#include "app/app_startup.h"

#include <gtest/gtest.h>

using namespace orvanta;

namespace {

TEST(AppStartupTest, DropsOnlyTheFourKnownToolkitMessages)
{
    EXPECT_TRUE(AppStartup::isDroppedToolkitMessage("x RenderBox was not laid out y"));
    EXPECT_TRUE(AppStartup::isDroppedToolkitMessage("_debugDuringDeviceUpdate in mouse_tracker.dart"));
    EXPECT_TRUE(AppStartup::isDroppedToolkitMessage("Cannot hit test a render box with no size"));
    EXPECT_TRUE(AppStartup::isDroppedToolkitMessage("'child!.hasSize' is not true in shifted_box"));
    EXPECT_FALSE(AppStartup::isDroppedToolkitMessage("_debugDuringDeviceUpdate alone"));
    EXPECT_FALSE(AppStartup::isDroppedToolkitMessage("'child!.hasSize' alone"));
    EXPECT_FALSE(AppStartup::isDroppedToolkitMessage("an ordinary warning"));
}

} // namespace
