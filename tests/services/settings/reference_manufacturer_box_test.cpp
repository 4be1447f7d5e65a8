#include "services/settings/reference_manufacturer_service.h"

#include "services/database/safe_hoardex.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

using namespace orvanta;
using orvanta::test::run;

namespace {

class ReferenceManufacturerBoxTest : public ::testing::Test
{
protected:
    void SetUp() override { engine.init(dir.path()); }
    void store(const hoardex::HoardexValue &v)
    {
        auto box = run(engine.openBox<hoardex::HoardexValue>(QStringLiteral("reference_manufacturer")));
        run(box->put(QStringLiteral("preferred_manufacturer"), v));
        run(box->close());
    }
    orvanta::test::TempDir dir;
    hoardex::HoardexImpl engine;
    SafeHoardex opener{{engine, std::nullopt}};
    ReferenceManufacturerService manufacturers{{opener}};
};

TEST_F(ReferenceManufacturerBoxTest, ReadsTheStoredName)
{
    store(hoardex::HoardexValue(QStringLiteral("Incepta Pharmaceuticals Ltd.")));
    run(manufacturers.init());
    EXPECT_EQ(manufacturers.referenceManufacturer(), QStringLiteral("Incepta Pharmaceuticals Ltd."));
    EXPECT_TRUE(manufacturers.isReferenceManufacturer(QStringLiteral("INCEPTA PHARMA")));
}

TEST_F(ReferenceManufacturerBoxTest, ANonTextValueIsRepairedToAnEmptyBox)
{
    store(hoardex::HoardexValue(qint64(42)));
    run(manufacturers.init());
    EXPECT_FALSE(manufacturers.referenceManufacturer());
    EXPECT_FALSE(manufacturers.failed()) << "the reopened box cleared the mark";
    auto box = run(opener.open<hoardex::HoardexValue>(QStringLiteral("reference_manufacturer")));
    EXPECT_EQ(box->length(), 0);
}

} // namespace
