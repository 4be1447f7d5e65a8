#pragma once
// The medicine stores' fixture plus the fake backend's medicine area over a real socket, the
// REST client pointed at it with a doctor's token in an in-memory keychain, and preferences in
// a file of the test's own.

#include "services/api/api_service.h"
#include "services/config/env_config.h"
#include "services/config/preferences.h"
#include "services/config/secure_key_store.h"
#include "services/medicine/medicine_store_fixture.h"
#include "support/test_api.h"
#include "support/backend/fake_backend_medicine.h"

#include <chrono>

namespace orvanta::test {

class MedicineSyncFixture : public MedicineStoreFixture
{
protected:
    void SetUp() override
    {
        MedicineStoreFixture::SetUp();
        ASSERT_TRUE(backend.start());
        backend.install(registerFakeBackendMedicine);
        EnvConfig::resetForTesting();
        EnvConfig::setRuntimeOverride(QStringLiteral("API_BASE_URL"), backend.origin());
        signIn(QStringLiteral("7"));
    }

    void TearDown() override
    {
        EnvConfig::resetForTesting();
        MedicineStoreFixture::TearDown();
    }

    // The doctor `id` is signed in, with a token of his own.
    void signIn(const QString &id)
    {
        doctor = id;
        backend.setValidToken(QStringLiteral("token-of-") + id);
        run(api.saveToken(QStringLiteral("token-of-") + id));
    }

    FakeMedicineState &medicineState() { return backend.state<FakeMedicineState>(); }
    static Preferences &prefs() { return Preferences::instance(); }
    static QString baseUrl() { return EnvConfig::apiBaseUrl(); }

    FakeBackend backend;
    std::shared_ptr<InMemoryKeyStore> keychain = std::make_shared<InMemoryKeyStore>();
    Preferences &prefsFile = preferencesIn(dir);
    ApiService api{{prefsFile, *keychain, quickApiTiming()}};
};

} // namespace orvanta::test
