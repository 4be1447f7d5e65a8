#include "app/app_startup.h"
#include "app/composition.h"

#include "hoardex/hoardex.h"
#include "providers/prescription_ui_template_provider.h"
#include "services/config/app_folders.h"
#include "services/config/encryption_key_manager.h"
#include "services/config/env_config.h"
#include "services/config/preferences.h"
#include "services/config/secure_key_store.h"
#include "services/database/safe_hoardex.h"
#include "services/startup/boot_service.h"
#include "support/test_support.h"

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

TEST(AppStartupTest, PreloadsTheWorkspaceTemplateBeforeAnyScreen)
{
    test::TempDir dir;
    AppFolders::setRootForTesting(dir.path());
    Preferences::useFileForTesting(dir.file(QStringLiteral("prefs.ini")));
    Preferences::instance().setString(QString::fromLatin1(PrescriptionUiTemplateProvider::kKey),
                                      QStringLiteral("template2"));
    EnvConfig::resetForTesting();
    EnvConfig::initFromText(QString());
    {
        Composition composition({std::make_shared<InMemoryKeyStore>(), &Preferences::instance()});
        // The boot sequence has run already, so start-up starts nothing heavy.
        test::run(composition.boot().start([](BootService &) -> QCoro::Task<void> { co_return; }));
        EXPECT_FALSE(composition.uiTemplate().id);
        test::run(AppStartup::run(&composition, nullptr));
        EXPECT_EQ(composition.uiTemplate().id, PrescriptionUiTemplateId::template2);
    }

    EnvConfig::resetForTesting();
    AppFolders::setRootForTesting(QString());
}

} // namespace
