#include "utils/asset_bundle.h"

#include <gtest/gtest.h>

using namespace orvanta;

namespace {

// Names come both from the program folder ("assets/…", as the menus list icons) and from the
// assets folder itself; both end up inside the folder given.
TEST(AssetBundleTest, FileInTakesProgramFolderNamesInsideTheAssetsFolder)
{
    const struct
    {
        const char *name;
        const char *expected;
    } rows[] = {
        {"assets/icons/x.svg", "release/assets/icons/x.svg"},
        {"icons/x.svg", "release/assets/icons/x.svg"},
        {"logo.png", "release/assets/logo.png"},
    };
    for (const auto &r : rows)
        EXPECT_EQ(AssetBundle::fileIn(QStringLiteral("release/assets"), QString::fromLatin1(r.name)),
                  QString::fromLatin1(r.expected))
            << r.name;
}

} // namespace
