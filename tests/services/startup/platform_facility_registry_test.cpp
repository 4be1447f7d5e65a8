#include "providers/platform_facility_registry.h"

#include <gtest/gtest.h>

using namespace orvanta;

namespace {

template<Facility F>
class Stub final : public FacilityOf<F>
{
};

TEST(PlatformFacilityRegistryTest, RequiredOrderIsTheFixedTableWithoutTheUnusedThree)
{
    const QList<Facility> expected{
        Facility::DeepLinks,        Facility::AudioPlayback,    Facility::DeviceInfo,      Facility::FilePicking,
        Facility::FilePanels,       Facility::LocalNotifications, Facility::SecureKeyStorage, Facility::OpenFile,
        Facility::ApplicationInfo,  Facility::FolderLookup,     Facility::PdfPageRendering, Facility::Printing,
        Facility::AudioRecording,   Facility::DisplayInfo,      Facility::Sharing,         Facility::Preferences,
        Facility::OpenUrl,          Facility::WindowManagement, Facility::BackgroundTasks,
    };
    EXPECT_EQ(PlatformFacilityRegistry::requiredOrder(), expected);
    // Positions in the full table of 22.
    EXPECT_EQ(int(Facility::SecureKeyStorage), 7);
    EXPECT_EQ(int(Facility::Preferences), 17);
    EXPECT_EQ(int(Facility::VideoPlayback), 20);
    EXPECT_EQ(int(Facility::BackgroundTasks), 22);
}

TEST(PlatformFacilityRegistryTest, RefusesOutOfOrderAndDuplicateRegistrations)
{
    PlatformFacilityRegistry registry;
    registry.registerFacility(std::make_unique<Stub<Facility::DeepLinks>>());
    registry.registerFacility(std::make_unique<Stub<Facility::DeviceInfo>>());
    EXPECT_THROW(registry.registerFacility(std::make_unique<Stub<Facility::AudioPlayback>>()), std::logic_error);
    EXPECT_THROW(registry.registerFacility(std::make_unique<Stub<Facility::DeviceInfo>>()), std::logic_error);
    EXPECT_EQ(registry.registrationOrder(), (QList<Facility>{Facility::DeepLinks, Facility::DeviceInfo}));
    EXPECT_FALSE(registry.isComplete());
    EXPECT_NE(registry.get<Stub<Facility::DeviceInfo>>(), nullptr);
    EXPECT_EQ(registry.get<Stub<Facility::Printing>>(), nullptr);
}

TEST(PlatformFacilityRegistryTest, CompleteOnceEveryRequiredFacilityIsThere)
{
    PlatformFacilityRegistry registry;
    for (Facility f : PlatformFacilityRegistry::requiredOrder()) {
        struct Any final : PlatformFacility
        {
            explicit Any(Facility f) : f(f) {}
            Facility facility() const override { return f; }
            Facility f;
        };
        registry.registerFacility(std::make_unique<Any>(f));
    }
    EXPECT_TRUE(registry.isComplete());
    EXPECT_EQ(registry.registrationOrder(), PlatformFacilityRegistry::requiredOrder());
}

} // namespace
