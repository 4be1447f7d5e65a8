#include "app/my_app.h"

#include "app/main_app_window.h"
#include "providers/store_dashboard_home_source.h"
#include "providers/sync_provider.h"
#include "screens/auth/auth_navigation.h"
#include "screens/auth/first_paint_watch.h"
#include "screens/dashboard/dashboard_screen.h"
#include "services/auth/auth_provider.h"
#include "services/clinical/tab_order_service.h"
#include "services/config/env_config.h"
#include "services/config/preferences.h"
#include "services/database/database_clear_service.h"
#include "services/database/database_links.h"
#include "services/database/medicine_database_service.h"
#include "services/database/prescription_database_service.h"
#include "services/medicine/medicine_memory.h"
#include "utils/asset_bundle.h"
#include "services/database/patient_database_service.h"
#include "services/deep_link/deep_link_service.h"
#include "services/settings/small_settings_services.h"
#include "services/startup/boot_service.h"
#include "services/sync/sync_service.h"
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
MyApp *&currentApp()
{
    static MyApp *app = nullptr;
    return app;
}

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

// The main window's dependencies, from today's holders and process-wide services.
DashboardScreen::Deps dashboardDeps(AppStateHolders &holders, AuthProvider *auth)
{
    DashboardScreen::Deps deps;
    deps.providers = DashboardProviders::from(holders);
    deps.auth = auth;
    deps.deepLinks = &DeepLinkService::instance();
    deps.preferences = &Preferences::instance();
    deps.resolveDefaultPage = &SideRailDefaultService::getResolvedDefault;
    deps.normalizePatient = [](const PatientMap &map) {
        return PatientDatabaseService::normalizePatientMap(QJsonObject::fromVariantMap(map)).toVariantMap();
    };
    deps.startSyncPoke = [](int doctorId, SyncPokeService::PokeCallback poke) {
        startLogged(SyncPokeService::instance().start(doctorId, std::move(poke)), "change-notification socket");
    };
    SyncProvider *sync = deps.providers.sync;
    auto records = std::make_shared<StoreDashboardHomeSource>();
    deps.pages.home
        = [sync, records](QWidget *parent) -> QWidget * { return new DashboardContent(sync, records.get(), parent); };
    // "Sync now" of the sign-out question uploads everything that waits, not only patients.
    deps.syncNow = []() -> QCoro::Task<void> {
        auto sync = SyncService::instance().syncAll();
        const SyncResult result = co_await sync;
        if (!result.errors.isEmpty())
            qWarning().noquote() << "Sync before sign-out:" << result.errors.join(QStringLiteral("; "));
    };
    return deps;
}

} // namespace

MyApp::MyApp(MainAppWindow *window, QObject *parent)
    : QObject(parent), _holders(new AppStateHolders(this)), _window(window)
{
    currentApp() = this;
    wireMedicineMemory();
}

MyApp::~MyApp()
{
    // The registrations below must not outlive the services they call.
    AuthProvider::registerRefresh(QStringLiteral("Medicine memory"), AuthProvider::RefreshKind::EverySignIn, {});
    for (const QString &name : {DatabaseClearService::kDoseMemory, DatabaseClearService::kCustomMedicines,
                                DatabaseClearService::kMedicineGroupsForget})
        DatabaseClearService::registerOperation(name, {});
    if (currentApp() == this)
        currentApp() = nullptr;
}

void MyApp::wireMedicineMemory()
{
    MedicineMemory::Deps deps;
    deps.store.doctorId = &DatabaseLinks::userId;
    deps.store.masterKey = &DatabaseLinks::key;
    deps.prefs = []() -> Preferences & { return Preferences::instance(); };
    deps.baseUrl = &EnvConfig::apiBaseUrl;
    deps.catalogue = [] { return MedicineDatabaseService::getAllMedicines(); };
    deps.loadGenericDefaults = [] { return AssetBundle::loadString(QString::fromLatin1(GenericDoseDefaultService::kDataFile)); };
    deps.preIsolationOwner = [] {
        return Preferences::instance().getString(PrescriptionDatabaseService::kPreIsolationOwnerKey);
    };
    _medicine = std::make_unique<MedicineMemory>(std::move(deps));
    MedicineMemory *medicine = _medicine.get();
    // The stores belong to the doctor: they open, and sync, after each sign-in.
    AuthProvider::registerRefresh(QStringLiteral("Medicine memory"), AuthProvider::RefreshKind::EverySignIn,
                                  [medicine] { return medicine->syncOnSignIn(); });
    DatabaseClearService::registerOperation(DatabaseClearService::kDoseMemory,
                                            [medicine] { return medicine->doseSync().clearAllOnLogout(); });
    DatabaseClearService::registerOperation(DatabaseClearService::kCustomMedicines,
                                            [medicine] { return medicine->customSync().clearAllOnLogout(); });
    DatabaseClearService::registerOperation(DatabaseClearService::kMedicineGroupsForget,
                                            [medicine]() -> QCoro::Task<void> {
                                                medicine->groups().reset();
                                                co_return;
                                            });
}

MyApp *MyApp::current() { return currentApp(); }

void MyApp::showHome()
{
    if (!_window)
        return;
    AuthProvider *auth = holder<AuthProvider>();

    // Every sign-in and restore resumes the sync timers that a sign-out stopped.
    AuthProvider::registerRefresh(QStringLiteral("Background sync"), AuthProvider::RefreshKind::EverySignIn,
                                  []() -> QCoro::Task<void> {
                                      SyncService::instance().startBackgroundSync();
                                      co_return;
                                  });

    AuthNavigation::setDashboardFactory([this, auth]() -> QWidget * {
        auto *dashboard = new DashboardScreen(dashboardDeps(*_holders, auth));
        // The backend refused the token: back to the login screen, whatever page was open.
        QObject::connect(auth, &AuthProvider::sessionExpired, dashboard, [dashboard, auth]() {
            AuthNavigation::showLogin(dashboard, *auth);
        });
        return dashboard;
    });
    // A restored session brings the section tab order in step: pull, then push local changes.
    AuthNavigation::setSessionRestoredHook([]() {
        [=]() -> QCoro::Task<void> {
            try {
                co_await TabOrderService::syncFromBackend();
                co_await TabOrderService::syncPendingChanges();
            } catch (const std::exception &e) {
                qWarning().noquote() << "Tab order sync at start failed:" << e.what();
            }
        }();
    });
    AuthNavigation::showSplash(_window->content(), *auth);
    authui::onFirstPaint(_window, [] {
        qInfo().noquote()
            << QStringLiteral("MyApp.showHome: first frame %1 ms after process start").arg(processAgeMs());
    });
}

} // namespace orvanta
