// The outdoor/indoor choice: its default, exact names, and the cache.
#include "services/config/preferences.h"
#include "services/prescription/prescription_type_service.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::test;

namespace {

class PrescriptionTypeTest : public ::testing::Test
{
protected:
    void SetUp() override { Preferences::useFileForTesting(dir.file(QStringLiteral("prefs.ini"))); }

    Preferences &prefs() { return Preferences::instance(); }

    TempDir dir;
};

TEST_F(PrescriptionTypeTest, AFreshInstallationIsOutdoorAndReadingWritesNothing)
{
    PrescriptionTypeService types({.preferences = prefs()});
    EXPECT_EQ(run(types.getPrescriptionType()), PrescriptionType::outdoor);
    EXPECT_FALSE(prefs().containsKey(PrescriptionTypeService::kKey));
}

TEST_F(PrescriptionTypeTest, OnlyTheExactNameReadsAsIndoor)
{
    for (const auto &[stored, expected] :
         {std::pair{"indoor", PrescriptionType::indoor}, std::pair{"Indoor", PrescriptionType::outdoor},
          std::pair{"ward", PrescriptionType::outdoor}}) {
        prefs().setString(PrescriptionTypeService::kKey, QString::fromLatin1(stored));
        PrescriptionTypeService types({.preferences = prefs()});
        EXPECT_EQ(run(types.getPrescriptionType()), expected) << stored;
    }
}

TEST_F(PrescriptionTypeTest, ASavedTypeIsCachedUntilTheCacheIsDropped)
{
    PrescriptionTypeService types({.preferences = prefs()});
    run(types.savePrescriptionType(PrescriptionType::indoor));
    EXPECT_EQ(prefs().getString(PrescriptionTypeService::kKey), "indoor");

    // Written behind the service's back, as the app bar's switch does.
    prefs().setString(PrescriptionTypeService::kKey, QStringLiteral("outdoor"));
    EXPECT_EQ(run(types.getPrescriptionType()), PrescriptionType::indoor);
    types.dropCache();
    EXPECT_EQ(run(types.getPrescriptionType()), PrescriptionType::outdoor);
}

} // namespace
