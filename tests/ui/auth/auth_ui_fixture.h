#pragma once
// The sign-in screens against the fake backend on 127.0.0.1: REST client, QR origin and the
// device sign-in pointed at it, an in-memory keychain, a temporary preferences file and
// record store, and an AuthProvider whose per-user set-up and sign-out steps are stand-ins.

#include "hoardex/hoardex.h"
#include "models/auth/cached_credentials.h"
#include "screens/auth/auth_navigation.h"
#include "screens/auth/qr_login_dialog.h"
#include "screens/auth/web_login_dialog.h"
#include "services/api/api_service.h"
#include "services/auth/auth_provider.h"
#include "services/auth/auth_v2_service.h"
#include "services/auth/desktop_qr_login_service.h"
#include "services/auth/device_auth_service.h"
#include "services/auth/offline_auth_service.h"
#include "services/config/app_folders.h"
#include "services/config/env_config.h"
#include "services/config/preferences.h"
#include "services/config/secure_key_store.h"
#include "services/settings/small_settings_services.h"
#include "services/startup/boot_service.h"
#include "services/update/update_service.h"
#include "services/database/safe_hoardex.h"
#include "services/session/doctor_session_holder.h"
#include "support/test_api.h"
#include "support/backend/fake_backend.h"
#include "support/backend/fake_backend_api2.h"
#include "support/backend/fake_backend_sessions.h"
#include "support/log_capture.h"
#include "support/test_support.h"
#include "theme/app_theme.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include <QDir>
#include <QLabel>
#include <QStackedWidget>
#include <QWidget>

namespace orvanta::test {

class AuthUiFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(backend.start());
        backend.install(registerFakeBackendAuth);
        backend.install(registerFakeBackendSessions);
        backend.install(registerFakeBackendDeviceAuth);
        backend.install(registerFakeBackendQrLogin);
        EnvConfig::resetForTesting();
        EnvConfig::setRuntimeOverride(QStringLiteral("API_BASE_URL"), backend.origin());
        EnvConfig::setRuntimeOverride(QString::fromLatin1(DesktopQrLoginService::kOriginKey), backend.origin());
        AppFolders::setRootForTesting(dir.path());

        engine.init(dir.file(QStringLiteral("store")));
        opener = std::make_unique<SafeHoardex>(SafeHoardex::Deps{engine, dir.file(QStringLiteral("store"))});
        offline = std::make_unique<OfflineAuthService>(OfflineAuthService::Deps{*keychain, *opener, {}, 4});

        LogCapture::clear();

        auth = std::make_unique<AuthProvider>(AuthProvider::Deps{doctor, *offline, api, hooks()});
        navigation = std::make_unique<AuthNavigation>(AuthNavigation::Deps{
            .splash = {.auth = *auth,
                       .boot = bootService,
                       .loadLastUpdateCheck = [this] { return updateService.loadLastCheckTime(); },
                       .assets = noAssets()},
            .login = {.auth = *auth,
                      .customPicture = [this] { return loginImages.getCustomImagePath(); },
                      .keychain = {*keychain, prefs},
                      .qr = qrTiming(),
                      .web = webDeps(),
                      .sessions = sessionService,
                      .assets = noAssets()},
            .dashboard = [this]() -> QWidget * {
                if (dashboardFactory)
                    return dashboardFactory();
                auto *dashboard = new QLabel(QStringLiteral("Dashboard"));
                dashboard->setObjectName(QStringLiteral("testDashboard"));
                return dashboard;
            },
            .sessionRestored =
                [this] {
                    if (sessionRestored)
                        sessionRestored();
                },
        });
        // The screens are drawn under the application's theme, as in the program.
        applyAppTheme(&host, buildAppTheme(Brightness::light));
        host.resize(1280, 800);
        host.show();
    }

    void TearDown() override
    {
        const auto children = host.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
        for (QWidget *w : children)
            delete w;
        // A closed web sign-in tells the backend without waiting; its request holds the
        // service until the answer arrives, so wait for it rather than leave it at exit.
        waitUntil([this] {
            return std::all_of(deviceServices.begin(), deviceServices.end(),
                               [](const std::weak_ptr<DeviceAuthService> &s) { return s.expired(); });
        });
        navigation.reset();
        auth.reset();
        processEvents();
        offline.reset();
        opener.reset();
        EnvConfig::resetForTesting();
        AppFolders::setRootForTesting(QString());
    }

    static ApiService::Timing apiTiming()
    {
        ApiService::Timing t = quickApiTiming();
        t.loginTimeout = std::chrono::seconds(3);
        t.checkTimeout = std::chrono::seconds(3);
        return t;
    }
    // The screens draw their fall-backs for the pictures.
    QString noAssets() const { return dir.file(QStringLiteral("no-assets")); }
    // Short waits, so a countdown or a poll is seen within a test.
    static QrLoginDialog::Timing qrTiming() { return {std::chrono::milliseconds(100), std::chrono::milliseconds(50)}; }
    WebLoginDialog::Deps webDeps()
    {
        WebLoginDialog::Deps deps;
        deps.second = std::chrono::milliseconds(100);
        deps.makeService = [this] {
            auto service = std::make_shared<DeviceAuthService>(
                DeviceAuthService::Deps{api, {.second = std::chrono::milliseconds(100)}});
            deviceServices.push_back(service);
            service->setBrowserOpener([this](const QUrl &url) {
                opened << url;
                if (!browserOpens)
                    throw std::runtime_error("no browser on this machine");
                return true;
            });
            return service;
        };
        return deps;
    }

    // A derived fixture replaces single hooks here (SetUp builds the provider with them).
    virtual void adjustHooks(AuthProvider::Hooks &) {}

    // Stand-ins for the per-user set-up and the sign-out steps owned by other areas.
    AuthProvider::Hooks hooks()
    {
        AuthProvider::Hooks h;
        h.prepareMasterKey = []() -> QCoro::Task<AuthProvider::KeyNotice> { co_return AuthProvider::KeyNotice::none; };
        h.perUserSetup = [this](QString) -> QCoro::Task<void> {
            ++setups;
            co_return;
        };
        h.stopSync = []() -> QCoro::Task<void> { co_return; };
        h.countPendingUploads = [this]() -> QCoro::Task<PendingUploads> { co_return PendingUploads(pending); };
        h.clearUserData = [this]() -> QCoro::Task<void> {
            ++clears;
            co_return;
        };
        h.clearCurrentUser = []() -> QCoro::Task<void> { co_return; };
        h.wipeMasterKey = []() -> QCoro::Task<void> { co_return; };
        h.otherDoctorsDataOnDisk = [](QString) { return false; };
        adjustHooks(h);
        return h;
    }

    // The screen inside a stacked page of the host window, as the main window holds it.
    QStackedWidget *stack()
    {
        if (!_stack) {
            _stack = new QStackedWidget(&host);
            _stack->resize(host.size());
            _stack->show();
        }
        return _stack;
    }

    template<typename T>
    T *visible(const QString &name = QString())
    {
        T *found = nullptr;
        waitUntil([&] {
            for (T *w : host.findChildren<T *>(name))
                if (w->isVisible())
                    found = w;
            return found != nullptr;
        });
        return found;
    }

    // Saves a grab of `w` into the build folder (for looking at the layout).
    static void grab(QWidget *w, const QString &name)
    {
        QDir().mkpath(QStringLiteral("ui_grabs"));
        w->grab().save(QStringLiteral("ui_grabs/") + name + QStringLiteral(".png"));
    }

    std::vector<std::weak_ptr<DeviceAuthService>> deviceServices;
    LogCapture log;
    TempDir dir;
    FakeBackend backend;
    std::shared_ptr<InMemoryKeyStore> keychain = std::make_shared<InMemoryKeyStore>();
    Preferences &prefs = preferencesIn(dir);
    ApiService api{{prefs, *keychain, apiTiming()}};
    std::shared_ptr<AuthV2Service> sessionService = std::make_shared<AuthV2Service>(AuthV2Service::Deps{api});
    UpdateService updateService{{prefs}};
    LoginImageService loginImages{{prefs}};
    hoardex::HoardexImpl engine;
    std::unique_ptr<SafeHoardex> opener;
    std::unique_ptr<OfflineAuthService> offline;
    DoctorSessionHolder doctor;
    // The splash screens' boot service; a test may start a sequence on it.
    BootService bootService;
    std::unique_ptr<AuthProvider> auth;
    std::unique_ptr<AuthNavigation> navigation;
    // What a sign-in opens (null: a label named "testDashboard"), and what runs after a restore.
    AuthNavigation::ScreenFactory dashboardFactory;
    std::function<void()> sessionRestored;
    PendingUploads pending;
    int clears = 0;
    int setups = 0;
    QList<QUrl> opened;
    bool browserOpens = true;
    QWidget host;

private:
    QStackedWidget *_stack = nullptr;
};

} // namespace orvanta::test
