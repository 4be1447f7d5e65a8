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
    void SetUp() override
    {
        SafeHoardex::resetForTesting();
        ReferenceManufacturerService::resetForTesting();
        engine.init(dir.path());
        SafeHoardex::setEngine(&engine);
    }
    void TearDown() override
    {
        SafeHoardex::resetForTesting();
        ReferenceManufacturerService::resetForTesting();
    }
    void store(const hoardex::HoardexValue &v)
    {
        auto box = run(engine.openBox<hoardex::HoardexValue>(QStringLiteral("reference_manufacturer")));
        run(box->put(QStringLiteral("preferred_manufacturer"), v));
        run(box->close());
    }
    orvanta::test::TempDir dir;
    hoardex::HoardexImpl engine;
};

TEST_F(ReferenceManufacturerBoxTest, ReadsTheStoredName)
{
    store(hoardex::HoardexValue(QStringLiteral("Incepta Pharmaceuticals Ltd.")));
    run(ReferenceManufacturerService::init());
    EXPECT_EQ(ReferenceManufacturerService::referenceManufacturer(), QStringLiteral("Incepta Pharmaceuticals Ltd."));
    EXPECT_TRUE(ReferenceManufacturerService::isReferenceManufacturer(QStringLiteral("INCEPTA PHARMA")));
}

TEST_F(ReferenceManufacturerBoxTest, ANonTextValueIsRepairedToAnEmptyBox)
{
    store(hoardex::HoardexValue(qint64(42)));
    run(ReferenceManufacturerService::init());
    EXPECT_FALSE(ReferenceManufacturerService::referenceManufacturer());
    EXPECT_FALSE(ReferenceManufacturerService::failedForTesting()) << "the reopened box cleared the mark";
    auto box = run(SafeHoardex::open<hoardex::HoardexValue>(QStringLiteral("reference_manufacturer")));
    EXPECT_EQ(box->length(), 0);
}

} // namespace
