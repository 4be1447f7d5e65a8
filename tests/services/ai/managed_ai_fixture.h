#pragma once
// A REST client signed in to the managed AI area of the local test backend.

#include "services/api/api_service.h"
#include "services/config/env_config.h"
#include "services/config/preferences.h"
#include "services/config/secure_key_store.h"
#include "support/backend/fake_backend_managed_ai.h"
#include "support/test_api.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <memory>

namespace orvanta::test {

class ManagedAiFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(backend.start());
        backend.install(registerFakeBackendManagedAi);
        EnvConfig::resetForTesting();
        EnvConfig::setRuntimeOverride(QStringLiteral("API_BASE_URL"), backend.origin());
        run(api.saveToken(backend.validToken()));
    }
    void TearDown() override { EnvConfig::resetForTesting(); }

    TempDir dir;
    FakeBackend backend;
    std::shared_ptr<InMemoryKeyStore> keychain = std::make_shared<InMemoryKeyStore>();
    Preferences &prefsFile = preferencesIn(dir);
    ApiService api{{prefsFile, *keychain, quickApiTiming()}};
};

} // namespace orvanta::test
