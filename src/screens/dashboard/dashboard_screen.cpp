#include "screens/dashboard/dashboard_screen.h"

#include "utils/guarded.h"
#include "providers/global_app_bar_controller.h"
#include "providers/prescription_theme_provider.h"
#include "providers/prescription_workspace_controller.h"
#include "providers/rx_toolbar_settings_provider.h"
#include "providers/sync_provider.h"
#include "providers/update_provider.h"
#include "providers/zoom_provider.h"
#include "screens/dashboard/dashboard_deep_links.h"
#include "screens/dashboard/dashboard_pushed_page.h"
#include "screens/dashboard/dashboard_router.h"
#include "screens/dashboard/dashboard_sign_out.h"
#include "screens/dashboard/dashboard_toast.h"
#include "services/auth/auth_provider.h"
#include "theme/app_tokens.h"
#include "theme/rx_mono.h"
#include "theme/ui_scale_watcher.h"
#include "widgets/common/brightness_watcher.h"
#include "widgets/dashboard/app_icon_rail_column.h"
#include "widgets/dashboard/global_app_bar.h"
#include "widgets/dashboard/user_app_bar_menu.h"
#include "widgets/update/update_dialogs.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace orvanta {

namespace {

// Started without waiting; failures are logged here.
QCoro::Task<void> runLogged(QCoro::Task<void> task, const char *what)
{
    try {
        co_await task;
    } catch (const std::exception &e) {
        qWarning().noquote() << "DashboardScreen" << what << "failed:" << QString::fromUtf8(e.what());
    }
}

QCoro::Task<void> forwardPoke(QPointer<SyncProvider> provider, std::optional<QString> reason)
{
    if (!provider)
        co_return;
    auto task = provider->onPatientsDirtyPoke(reason);
    co_await task;
}

} // namespace

DashboardScreen::DashboardScreen(Deps deps, QWidget *parent) : QWidget(parent), _deps(std::move(deps))
{
    const DashboardProviders &p = _deps.providers;
    Q_ASSERT_X(p.appBar && p.toolbarSettings && p.theme && p.updates && p.workspace && p.sync && p.zoom,
               "DashboardScreen", "the shell draws from the application's state holders");
    Q_ASSERT_X(!_deps.startBackgroundWork || _deps.startSyncPoke, "DashboardScreen",
               "background work opens the change-notification socket");
    setObjectName(QStringLiteral("dashboardScreen"));
    setAttribute(Qt::WA_StyledBackground);
    if (!_deps.currentUser && _deps.auth) {
        QPointer<AuthProvider> auth = _deps.auth;
        _deps.currentUser = [auth]() -> std::optional<DashboardUser> {
            if (!auth || !auth->user())
                return std::nullopt;
            return DashboardUser::fromUserModel(*auth->user());
        };
    }
    if (_deps.auth)
        _holderConnections << connect(_deps.auth, &AuthProvider::changed, this, [this] { refreshUser(); });
    _user = _deps.currentUser ? _deps.currentUser() : std::nullopt;

    _buildLayout();
    _router = _makeRouter();
    _sideRail = _makeSideRail();
    _signOut = _makeSignOut();
    _connectProviders();
    _showKeyNotice();
    // Until the window's size is known (first shown) the zoom alone sets the scale.
    _applyScale(p.zoom->scale());
    _rebuild();

    _loadDefaultSideRailPage();
    if (_deps.deepLinks)
        new DashboardDeepLinks(DashboardDeepLinks::Deps{_deps.deepLinks, _router, _toast}, this);
    if (_deps.startBackgroundWork) {
        _initializeSync();
        _scheduleUpdateCheck();
    }
}

DashboardScreen::~DashboardScreen()
{
    // Pages that go with the shell may still notify the holders; no redraw from here on.
    for (const QMetaObject::Connection &c : std::as_const(_holderConnections))
        disconnect(c);
}

void DashboardScreen::_buildLayout()
{
    const DashboardProviders &p = _deps.providers;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    _appBar = new GlobalAppBar(p.appBar, p.toolbarSettings, p.theme, p.updates, _deps.assets, this);
    if (_deps.templateExists)
        _appBar->setTemplateLookup(_deps.templateExists);
    column->addWidget(_appBar);
    // Stays while the doctor's local data is closed or was locked by a new key: he must not
    // take an empty register for lost patients.
    _keyNotice = new QLabel(this);
    _keyNotice->setObjectName(QStringLiteral("dashboardKeyNotice"));
    _keyNotice->setWordWrap(true);
    _keyNotice->setTextFormat(Qt::PlainText);
    _keyNotice->setStyleSheet(QStringLiteral("QLabel#dashboardKeyNotice { background: #FFF4E5; color: #7A3E00; "
                                             "border-bottom: 1px solid #F5A524; padding: 8px 16px; "
                                             "font-size: 13px; font-weight: 600; }"));
    _keyNotice->hide();
    column->addWidget(_keyNotice);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    _rail = new AppIconRailColumn(AppIconRailEdge::end, this);
    row->addWidget(_rail);
    _content = new QStackedWidget(this);
    _content->setObjectName(QStringLiteral("dashboardContent"));
    row->addWidget(_content, 1);
    column->addLayout(row, 1);
    _toast = new DashboardToast(this);
    RxMonoScope::apply(_rail, p.theme);
    _applyBackground();
    new BrightnessWatcher(this, [this] {
        _applyBackground();
        _buildSidebar();
        _rail->update();
    });
}

void DashboardScreen::_applyBackground()
{
    setStyleSheet(QStringLiteral("QWidget#dashboardScreen, QStackedWidget#dashboardContent { background: %1; }")
                      .arg(AppTokensX::tokens(this).background.name()));
}

void DashboardScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (_scaleWatcher)
        return;
    _scaleWatcher = new UiScaleWatcher(this, _deps.providers.zoom, this);
    connect(_scaleWatcher, &UiScaleWatcher::scaleChanged, this, &DashboardScreen::_applyScale);
    _applyScale(_scaleWatcher->scale());
}

void DashboardScreen::_applyScale(double scale)
{
    if (qFuzzyCompare(scale, _scale) && _scaleWatcher)
        return;
    _scale = scale;
    _appBar->setUiScale(scale);
    _toast->setUiScale(scale);
    _sideRail->setScale(scale);
    _buildSidebar();
    if (_pushed)
        _pushed->setUiScale(scale);
}

void DashboardScreen::_connectProviders()
{
    const DashboardProviders &p = _deps.providers;
    connect(_appBar, &GlobalAppBar::userButtonClicked, this, [this] { _openGlobalUserMenu(); });
    connect(_appBar, &GlobalAppBar::updateChipClicked, this,
            [this] { runLogged(UpdateDialogs::showUpdateDialog(*_deps.providers.updates, this), "update dialog"); });
    _holderConnections << connect(p.appBar, &GlobalAppBarController::changed, this, [this] { _rebuild(); });
    _holderConnections << connect(p.workspace, &PrescriptionWorkspaceController::changed, this,
                                  [this] { _buildSidebar(); });
    _holderConnections << connect(p.theme, &PrescriptionThemeProvider::changed, this, [this] {
        RxMonoScope::apply(_rail, _deps.providers.theme);
        _buildSidebar();
    });
    connect(_router, &DashboardRouter::changed, this, [this] { _rebuild(); });
    connect(_router, &DashboardRouter::pageShown, this, &DashboardScreen::pageChanged);
    connect(_signOut, &DashboardSignOut::signedOut, this, &DashboardScreen::signedOut);
}

DashboardRouter *DashboardScreen::_makeRouter()
{
    DashboardRouter::Deps d;
    d.pages = _deps.pages;
    d.stack = _content;
    d.dialogParent = this;
    d.workspace = _deps.providers.workspace;
    d.theme = _deps.providers.theme;
    QPointer<DashboardScreen> self(this);
    d.isStaff = [self] { return self && self->_isStaff(); };
    d.normalizePatient = _deps.normalizePatient;
    return new DashboardRouter(std::move(d), this);
}

std::unique_ptr<DashboardSideRail> DashboardScreen::_makeSideRail()
{
    DashboardSideRail::Deps d;
    d.column = _rail;
    d.themeContext = this;
    d.theme = _deps.providers.theme;
    d.assets = _deps.assets;
    d.workspace = _deps.providers.workspace;
    d.workspaceSection = _deps.workspaceSection;
    QPointer<DashboardRouter> router = _router;
    d.onChoose = [router](DashboardPage page) {
        if (router)
            router->choose(page);
    };
    return std::make_unique<DashboardSideRail>(std::move(d));
}

DashboardSignOut *DashboardScreen::_makeSignOut()
{
    DashboardSignOut::Deps d;
    d.auth = _deps.auth;
    d.signOut = _deps.signOut;
    d.showLogin = _deps.showLogin;
    d.syncNow = _deps.syncNow;
    d.sync = _deps.providers.sync;
    return new DashboardSignOut(std::move(d), this);
}

QList<DashboardMenuItem> DashboardScreen::menuItems(const std::optional<DashboardUser> &user)
{
    return dashboardMenuItems(user);
}

bool DashboardScreen::_isStaff() const { return _user && _user->isDoctorStaff; }

DashboardPage DashboardScreen::page() const { return _router->page(); }
QString DashboardScreen::currentPage() const { return toName(_router->page()); }
QWidget *DashboardScreen::contentPage() const { return _router->shownPage(); }
bool DashboardScreen::rxHasUnsavedWork() const { return _router->rxHasUnsavedWork(); }
bool DashboardScreen::openedFromDeepLink() const { return _router->openedFromDeepLink(); }
PrescriptionPageInputs DashboardScreen::rxInputs() const { return _router->rxInputs(); }
QString DashboardScreen::toastText() const { return _toast->message(); }

void DashboardScreen::refreshUser()
{
    // The constructor made the reader and connected the holder's change here once.
    _user = _deps.currentUser ? _deps.currentUser() : std::nullopt;
    _showKeyNotice();
    _rebuild();
}

void DashboardScreen::_showKeyNotice()
{
    const QString text = _deps.auth ? AuthProvider::keyNoticeText(_deps.auth->keyNotice()) : QString();
    _keyNotice->setText(text);
    _keyNotice->setVisible(!text.isEmpty());
}

// --- Start-up ----------------------------------------------------------------------------

QCoro::Task<void> DashboardScreen::_loadDefaultSideRailPage()
{
    QPointer<DashboardScreen> self(this);
    QStringList titles;
    for (const DashboardMenuItem &m : menuItems(_user)) {
        if (m.page != DashboardPage::settings)
            titles << m.title;
    }
    if (!_deps.resolveDefaultPage)
        co_return;
    QString page;
    try {
        auto resolving = _deps.resolveDefaultPage(titles);
        page = co_await resolving;
    } catch (const std::exception &e) {
        qWarning().noquote() << "DashboardScreen default page failed:" << QString::fromUtf8(e.what());
        co_return;
    }
    if (!self)
        co_return;
    if (const std::optional<DashboardPage> p = dashboardPageFromName(page))
        _router->openDefault(*p);
}

void DashboardScreen::_initializeSync()
{
    QTimer::singleShot(0, this, [this] {
        QPointer<SyncProvider> sync = _deps.providers.sync;
        runLogged(sync->initialize(), "start-up sync");
        if (!_user || !_deps.startSyncPoke)
            return;
        _deps.startSyncPoke(_user->id, [sync](std::optional<QString> reason) { return forwardPoke(sync, reason); });
    });
}

void DashboardScreen::_scheduleUpdateCheck()
{
    QTimer::singleShot(0, this, [this] {
        if (_deps.checkForUpdates)
            _deps.checkForUpdates();
        else
            runLogged(_deps.providers.updates->checkForUpdates(false), "update check");
    });
}

// --- The user menu -----------------------------------------------------------------------

QCoro::Task<void> DashboardScreen::_openGlobalUserMenu()
{
    QPointer<DashboardScreen> self(this);
    UserAppBarMenu::Context ctx;
    ctx.window = window();
    ctx.anchor = _appBar->userButton();
    ctx.controller = _deps.providers.appBar;
    ctx.zoom = _deps.providers.zoom;
    ctx.preferences = _deps.preferences;
    ctx.scale = _scale;
    QPointer<DashboardSignOut> signOut = _signOut;
    ctx.logout = [signOut]() -> QCoro::Task<void> {
        if (signOut)
            return signOut->run();
        return []() -> QCoro::Task<void> { co_return; }();
    };
    if (_user)
        ctx.user = UserAppBarMenu::User{_user->name, _user->email, _user->specialization};
    ctx.fetchCredits = _deps.fetchCredits;
    ctx.pushScreen = guarded(this, &DashboardScreen::_pushScreen);
    try {
        auto showing = UserAppBarMenu::show(ctx);
        co_await showing;
    } catch (const std::exception &e) {
        qWarning().noquote() << "DashboardScreen user menu failed:" << QString::fromUtf8(e.what());
    }
}

void DashboardScreen::_pushScreen(const QString &title, const QString &which)
{
    delete _pushed;
    const bool print = which == QLatin1String("print_config");
    const DashboardPageFactories &pages = _deps.pages;
    _pushed = new DashboardPushedPage(
        title,
        [&pages, print](QWidget *parent) -> QWidget * {
            QWidget *body = print ? (pages.printSettings ? pages.printSettings(parent) : nullptr)
                                  : pages.make<DashboardPage::settings>(parent);
            if (body)
                return body;
            return new DashboardPlaceholderPage(
                print ? QStringLiteral("Print Configuration") : toName(DashboardPage::settings), parent);
        },
        this, _scale);
}

// --- Drawing -----------------------------------------------------------------------------

void DashboardScreen::_rebuild()
{
    _appBar->setCurrentPage(toName(_router->page()));
    _appBar->setUserName(_user ? std::optional<QString>(_user->name) : std::nullopt);
    _buildSidebar();
    _router->show();
}

void DashboardScreen::_buildSidebar() { _sideRail->show(menuItems(_user), _router->page()); }

} // namespace orvanta
