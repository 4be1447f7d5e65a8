#include "app/my_app.h"

#include "app/composition.h"
#include "app/prescription_page_wiring.h"
#include "app/main_app_window.h"
#include "app/shell_providers.h"
#include "providers/settings_provider.h"
#include "providers/store_dashboard_home_source.h"
#include "screens/auth/auth_navigation.h"
#include "screens/auth/first_paint_watch.h"
#include "screens/dashboard/dashboard_screen.h"
#include "services/ai/orvanta_ai_service.h"
#include "services/auth/auth_provider.h"
#include "services/auth/device_auth_service.h"
#include "services/clinical/tab_order_service.h"
#include "services/clinical/follow_up_query_service.h"
#include "services/config/preferences.h"
#include "services/config/secure_key_store.h"
#include "services/database/patient_database_service.h"
#include "services/deep_link/deep_link_service.h"
#include "services/print/private_pdf_files.h"
#include "services/settings/small_settings_services.h"
#include "services/startup/boot_service.h"
#include "services/sync/online_mode_service.h"
#include "services/sync/sync_service.h"
#include "services/update/update_service.h"
#include "utils/asset_bundle.h"
#include "widgets/dashboard/dashboard_content.h"

#include <QDebug>
#include <QFile>
#include <QJsonObject>

#include <unistd.h>

#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace orvanta {

namespace {

// Milliseconds since the process started (Linux); -1 where that cannot be read.
qint64 processAgeMs()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    QFile uptime(QStringLiteral("/proc/uptime"));
    if (!stat.open(QIODevice::ReadOnly) || !uptime.open(QIODevice::ReadOnly))
        return -1;
    // Fields after the command name, which may hold spaces, start after its ')'.
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 20)
        return -1;
    const double startTicks = fields.at(19).toDouble();
    const double upSeconds = uptime.readAll().split(' ').value(0).toDouble();
    return qint64((upSeconds - startTicks / double(::sysconf(_SC_CLK_TCK))) * 1000.0);
}

// Started without waiting; a failure is logged, never lost.
QCoro::Task<void> startLogged(QCoro::Task<void> task, const char *what)
{
    try {
        co_await task;
    } catch (const std::exception &e) {
        qWarning().noquote() << "MyApp:" << what << "failed:" << QString::fromUtf8(e.what());
    }
}

QCoro::Task<void> syncBeforeSignOut(SyncService *sync)
{
    auto run = sync->syncAll();
    const SyncResult result = co_await run;
    if (!result.errors.isEmpty())
        qWarning().noquote() << "Sync before sign-out:" << result.errors.join(QStringLiteral("; "));
}

// A restored session brings the section tab order in step: pull, then push local changes.
QCoro::Task<void> syncTabOrderAtStart(TabOrderService *tabOrder)
{
    try {
        co_await tabOrder->syncFromBackend();
        co_await tabOrder->syncPendingChanges();
    } catch (const std::exception &e) {
        qWarning().noquote() << "Tab order sync at start failed:" << e.what();
    }
}

// The user menu's balance; none when it cannot be read.
QCoro::Task<std::optional<int>> creditBalance(OrvantaAiService *ai)
{
    auto asking = ai->getCredits();
    const AiCreditsResponse answer = co_await asking;
    co_return answer.success ? answer.totalAvailable : std::nullopt;
}

} // namespace

MyApp::MyApp(MainAppWindow *window, Composition &composition, const PlatformFacilityRegistry *facilities,
             QObject *parent)
    : QObject(parent), _composition(composition), _facilities(facilities), _settings(new SettingsProvider(composition.preferences(), this)),
      _window(window)
{}

MyApp::~MyApp() = default;

ShellProviders &MyApp::shellProviders()
{
    if (!_shell)
        _shell = std::make_unique<ShellProviders>(
            ShellProviders::Deps{_composition.preferences(), _composition.doctor(), _composition.onlineMode(),
                                 _composition.sync().operations(), _composition.updates()});
    return *_shell;
}

QWidget *MyApp::makeDashboard()
{
    Composition &services = _composition;
    DashboardScreen::Deps deps;
    deps.providers = shellProviders().pointers();
    deps.auth = &services.auth();
    deps.deepLinks = &services.deepLinks();
    deps.preferences = &services.preferences();
    deps.assets = AssetBundle::root();
    deps.resolveDefaultPage = [side = &services.sideRailDefault()](QStringList offered) {
        return side->getResolvedDefault(std::move(offered));
    };
    deps.normalizePatient = [patients = &services.patients()](const PatientMap &map) {
        return patients->normalizePatientMap(QJsonObject::fromVariantMap(map)).toVariantMap();
    };
    deps.startSyncPoke = [socket = &services.poke()](int doctorId, SyncPokeService::PokeCallback poke) {
        startLogged(socket->start(doctorId, std::move(poke)), "change-notification socket");
    };
    SyncProvider *sync = deps.providers.sync;
    if (!_homeRecords)
        _homeRecords = std::make_shared<StoreDashboardHomeSource>(
            StoreDashboardHomeSource::Deps{services.patients(), services.prescriptions(), services.appointments(),
                                           services.followUps(), &QDateTime::currentDateTime});
    deps.pages.home = [sync, records = _homeRecords](QWidget *parent) -> QWidget * {
        return new DashboardContent(sync, records.get(), parent);
    };
    deps.pages.set<DashboardPage::prescription>(prescriptionPageFactory(
        services, &shellProviders().zoom, _facilities, &shellProviders().theme, &shellProviders().appBar));
    deps.fetchCredits = [ai = &services.managedAi()]() { return creditBalance(ai); };
    // "Sync now" of the sign-out question uploads everything that waits, not only patients.
    deps.syncNow = [sync = &services.sync()]() { return syncBeforeSignOut(sync); };
    AuthNavigation *navigation = _navigation.get();
    deps.showLogin = [navigation](QWidget *current) { navigation->showLogin(current); };
    auto *dashboard = new DashboardScreen(std::move(deps));
    // The backend refused the token: back to the login screen, whatever page was open.
    QObject::connect(&services.auth(), &AuthProvider::sessionExpired, dashboard,
                     [dashboard, navigation]() { navigation->showLogin(dashboard); });
    return dashboard;
}

void MyApp::showHome()
{
    if (!_window)
        return;
    Q_ASSERT_X(!_navigation, "MyApp::showHome", "the first screen is shown once");
    AuthProvider &auth = _composition.auth();
    // Preview and share copies of the doctor who left.
    QObject::connect(&auth, &AuthProvider::signedOut, this,
                     [] { PrivatePdfFiles({PrivatePdfFiles::defaultFolder()}).removeLeftovers(); });

    // Every sign-in and restore resumes the sync timers that a sign-out stopped.
    auth.registerRefresh(QStringLiteral("Background sync"), AuthProvider::RefreshKind::EverySignIn,
                         [sync = &_composition.sync()]() -> QCoro::Task<void> {
                             sync->startBackgroundSync();
                             co_return;
                         });

    AuthNavigation::Deps navigation{
        .splash = {.auth = auth,
                   .boot = _composition.boot(),
                   .loadLastUpdateCheck = [updates = &_composition.updates()] { return updates->loadLastCheckTime(); },
                   .assets = AssetBundle::root()},
        .login = {.auth = auth,
                  .customPicture = [images = &_composition.loginImage()] { return images->getCustomImagePath(); },
                  .keychain = {_composition.keychain(), _composition.preferences()},
                  .qr = {},
                  .web = {.makeService =
                              [api = &_composition.api()] {
                                  return std::make_shared<DeviceAuthService>(DeviceAuthService::Deps{*api});
                              }},
                  .sessions = _composition.sessions(),
                  .assets = AssetBundle::root()},
        .dashboard = [this]() -> QWidget * { return makeDashboard(); },
        .sessionRestored = [tabOrder = &_composition.tabOrder()]() { syncTabOrderAtStart(tabOrder); },
    };
    _navigation = std::make_unique<AuthNavigation>(std::move(navigation));
    _navigation->showSplash(_window->content());
    authui::onFirstPaint(_window, [] {
        qInfo().noquote()
            << QStringLiteral("MyApp.showHome: first frame %1 ms after process start").arg(processAgeMs());
    });
}

} // namespace orvanta
