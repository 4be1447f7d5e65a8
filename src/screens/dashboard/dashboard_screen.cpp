#include "screens/dashboard/dashboard_screen.h"

#include "providers/app_state_holders.h"
#include "providers/global_app_bar_controller.h"
#include "providers/prescription_theme_provider.h"
#include "providers/prescription_workspace_controller.h"
#include "providers/rx_toolbar_settings_provider.h"
#include "providers/sync_provider.h"
#include "providers/update_provider.h"
#include "providers/zoom_provider.h"
#include "screens/auth/auth_navigation.h"
#include "services/auth/auth_provider.h"
#include "widgets/dashboard/dashboard_content.h"
#include "services/config/env_config.h"
#include "services/database/patient_database_service.h"
#include "services/deep_link/deep_link_service.h"
#include "services/settings/small_settings_services.h"
#include "theme/app_tokens.h"
#include "theme/rx_mono.h"
#include "widgets/dashboard/app_icon_rail_button.h"
#include "widgets/dashboard/app_icon_rail_column.h"
#include "widgets/dashboard/global_app_bar.h"
#include "widgets/dashboard/user_app_bar_menu.h"
#include "widgets/prescription/unsaved_prescription_dialog.h"
#include "widgets/update/update_dialogs.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace orvanta {

namespace {

const QString kPrescription = QStringLiteral("Prescription");
const QString kPatients = QStringLiteral("Patients");
const QString kPatientDetail = QStringLiteral("Patient Detail");
const QString kAppointment = QStringLiteral("Appointment");
const QString kAppointmentDetail = QStringLiteral("Appointment Detail");
const QString kFormulary = QStringLiteral("Drug Formulary");
const QString kMealPlanning = QStringLiteral("Meal Planning");
const QString kSettings = QStringLiteral("Settings");

// A map value as text: absent or null gives none; numbers and other values are converted.
std::optional<QString> textOf(const PatientMap &map, const QString &key)
{
    const auto it = map.constFind(key);
    if (it == map.constEnd() || !it->isValid() || it->isNull())
        return std::nullopt;
    if (it->canConvert<QString>())
        return it->toString();
    return std::nullopt;
}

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

// Which fields a link carries, never their values (they name a patient).
QString linkFields(const DeepLinkPatientData &d)
{
    QStringList present;
    const auto add = [&](const char *name, const std::optional<QString> &v) {
        if (v)
            present << QString::fromLatin1(name);
    };
    add("patientId", d.patientId);
    add("appointmentId", d.appointmentId);
    add("name", d.name);
    add("phone", d.phone);
    add("age", d.age);
    add("gender", d.gender);
    return QStringLiteral("DeepLinkPatientData(") + present.join(QStringLiteral(", ")) + QLatin1Char(')');
}

} // namespace

DashboardScreen::DashboardScreen(Deps deps, QWidget *parent) : QWidget(parent), _deps(std::move(deps))
{
    Q_ASSERT_X(_deps.holders, "DashboardScreen", "the shell draws from the application's state holders");
    setObjectName(QStringLiteral("dashboardScreen"));
    setAttribute(Qt::WA_StyledBackground);
    if (!_deps.deepLinks)
        _deps.deepLinks = &DeepLinkService::instance();
    if (!_deps.currentUser && _deps.auth) {
        QPointer<AuthProvider> auth = _deps.auth;
        _deps.currentUser = [auth]() -> std::optional<DashboardUser> {
            if (!auth || !auth->user())
                return std::nullopt;
            return DashboardUser::fromUserModel(*auth->user());
        };
    }
    if (_deps.auth)
        connect(_deps.auth, &AuthProvider::changed, this, [this] { refreshUser(); });
    _user = _deps.currentUser ? _deps.currentUser() : std::nullopt;

    AppStateHolders *h = _deps.holders;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    _appBar = new GlobalAppBar(h->get<GlobalAppBarController>(), h->get<RxToolbarSettingsProvider>(),
                               h->get<PrescriptionThemeProvider>(), h->get<UpdateProvider>(), this);
    if (_deps.templateExists)
        _appBar->setTemplateLookup(_deps.templateExists);
    column->addWidget(_appBar);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    _rail = new AppIconRailColumn(AppIconRailEdge::end, this);
    row->addWidget(_rail);
    _content = new QStackedWidget(this);
    _content->setObjectName(QStringLiteral("dashboardContent"));
    row->addWidget(_content, 1);
    column->addLayout(row, 1);

    _toast = new QLabel(this);
    _toast->setObjectName(QStringLiteral("dashboardToast"));
    _toast->hide();
    _toastTimer.setSingleShot(true);
    connect(&_toastTimer, &QTimer::timeout, _toast, &QWidget::hide);

    connect(_appBar, &GlobalAppBar::userButtonClicked, this, [this] { _openGlobalUserMenu(); });
    connect(_appBar, &GlobalAppBar::updateChipClicked, this, [this] {
        QPointer<UpdateProvider> updates = _deps.holders->get<UpdateProvider>();
        runLogged(UpdateDialogs::showUpdateDialog(*updates, this), "update dialog");
    });
    connect(h->get<GlobalAppBarController>(), &GlobalAppBarController::changed, this, [this] { _rebuild(); });
    connect(h->get<PrescriptionWorkspaceController>(), &PrescriptionWorkspaceController::changed, this,
            [this] { _buildSidebar(); });
    connect(h->get<PrescriptionThemeProvider>(), &PrescriptionThemeProvider::changed, this, [this] {
        RxMonoScope::apply(_rail);
        _buildSidebar();
    });
    RxMonoScope::apply(_rail);

    const AppTokens t = AppTokensX::tokens(this);
    setStyleSheet(QStringLiteral("QWidget#dashboardScreen, QStackedWidget#dashboardContent { background: %1; }")
                      .arg(t.background.name()));

    _rebuild();

    _loadDefaultSideRailPage();
    _setupDeepLinkHandler();
    if (_deps.startBackgroundWork) {
        _initializeSync();
        _scheduleUpdateCheck();
    }
}

DashboardScreen::~DashboardScreen() = default;

DashboardUser DashboardUser::fromUserModel(const UserModel &user)
{
    DashboardUser u;
    u.id = int(user.id);
    u.name = user.name;
    u.email = user.email;
    u.specialization = user.specialization.value_or(QString());
    u.isDoctorStaff = user.isDoctorStaff();
    return u;
}

QList<DashboardMenuItem> DashboardScreen::menuItems(const std::optional<DashboardUser> &user)
{
    QList<DashboardMenuItem> items{
        {kPrescription, {}, QStringLiteral("assets/icons/rx_prescription.svg"), {}, AppSection::medicines},
        {kPatients, QStringLiteral("people"), {}, {}, AppSection::specialPopulations},
        {kAppointment, {}, QStringLiteral("assets/icons/appointment.svg"), {}, AppSection::monitoring},
    };
    if (EnvConfig::_getEnvBool(QStringLiteral("ENABLE_RESEARCH_LAB"), false))
        items << DashboardMenuItem{QStringLiteral("Research Lab"), QStringLiteral("science"), {}, {}, AppSection::diagnosis};
    if (EnvConfig::enableMail())
        items << DashboardMenuItem{QStringLiteral("Mail"), QStringLiteral("mail_outline"), {}, {}, AppSection::notes};
    items << DashboardMenuItem{kFormulary, QStringLiteral("import_contacts"), {}, {}, AppSection::drugs};
    if (EnvConfig::enableKnowledgeHub())
        items << DashboardMenuItem{QStringLiteral("Knowledge Hub"), QStringLiteral("menu_book"), {}, {}, AppSection::education};
    items << DashboardMenuItem{kMealPlanning, QStringLiteral("eco"), {}, {}, AppSection::recommendations};
    items << DashboardMenuItem{kSettings, QStringLiteral("settings"), {}, {}, AppSection::seeAlso};
    if (user && user->isDoctorStaff) {
        items.removeIf([](const DashboardMenuItem &m) {
            return m.title == kPrescription || m.title == QLatin1String("Research Lab") || m.title == QLatin1String("Mail");
        });
    }
    return items;
}

QList<DashboardMenuItem> DashboardScreen::_getMenuItems() const { return menuItems(_user); }

bool DashboardScreen::_isStaff() const { return _user && _user->isDoctorStaff; }

PrescriptionPageInputs DashboardScreen::rxInputs() const
{
    PrescriptionPageInputs in;
    in.patientId = _rxPatientId;
    in.patientName = _rxPatientName;
    in.patientAge = _rxPatientAge;
    in.patientGender = _rxPatientGender;
    in.patientPhone = _rxPatientPhone;
    in.patientBloodGroup = _rxPatientBloodGroup;
    in.patientAddress = _rxPatientAddress;
    in.savedPrescription = _rxSavedPrescription;
    in.sourcePrescriptionId = _rxSourcePrescriptionId;
    in.sourceAppointment = _rxSourceAppointment;
    in.workspaceKey = _rxWorkspaceKey;
    QPointer<DashboardScreen> self(const_cast<DashboardScreen *>(this));
    // Stored without a redraw: the flag only matters when the doctor leaves the page.
    in.onUnsavedWorkChanged = [self](bool unsaved) {
        if (self)
            self->_rxHasUnsavedWork = unsaved;
    };
    in.onCreatePrescription = [self](const CreateRxRequest &r) {
        if (self)
            self->_navigateToCreateRx(r);
    };
    in.onOpenFollowUp = [self](const PatientMap &m) {
        if (self)
            self->_openFollowUpInShell(m);
    };
    return in;
}

QString DashboardScreen::toastText() const { return _toast->isVisible() ? _toast->property("_text").toString() : QString(); }

void DashboardScreen::refreshUser()
{
    // The constructor made the reader and connected the holder's change here once.
    _user = _deps.currentUser ? _deps.currentUser() : std::nullopt;
    _rebuild();
}

// --- Navigation --------------------------------------------------------------------------

QCoro::Task<bool> DashboardScreen::_confirmLeaveWorkspace()
{
    QPointer<DashboardScreen> self(this);
    PrescriptionWorkspaceAccess *ws = _workspace();
    if (_currentPage != kPrescription || !_rxHasUnsavedWork || !ws || !ws->hasMeaningfulWork())
        co_return true;
    QPointer<QWidget> page = _page;
    auto asking = UnsavedPrescriptionDialog::show(this);
    const UnsavedPrescriptionAction action = co_await asking;
    if (!self)
        co_return false;
    if (action == UnsavedPrescriptionAction::cancel)
        co_return false;
    if (action == UnsavedPrescriptionAction::save) {
        // The workspace may have gone while the dialog was open: nothing left to save then.
        PrescriptionWorkspaceAccess *now = page ? dynamic_cast<PrescriptionWorkspaceAccess *>(page.data()) : nullptr;
        if (!now)
            co_return false;
        bool saved = false;
        try {
            auto saving = now->savePrescription();
            saved = co_await saving;
        } catch (const std::exception &e) {
            qWarning().noquote() << "DashboardScreen save before leaving failed:" << QString::fromUtf8(e.what());
        }
        if (!self || !saved)
            co_return false;
    }
    self->_rxHasUnsavedWork = false;
    co_return true;
}

QCoro::Task<void> DashboardScreen::_handleMenuNavigation(QString title)
{
    // One choice at a time: a second tap while the unsaved-work question is open is ignored.
    if (_navigating)
        co_return;
    QPointer<DashboardScreen> self(this);
    if (title != kPrescription) {
        _navigating = true;
        auto asking = _confirmLeaveWorkspace();
        const bool go = co_await asking;
        if (!self)
            co_return;
        _navigating = false;
        if (!go)
            co_return;
    }
    if (title == kAppointment && _selectedAppointment && _currentPage != kAppointment && _currentPage != kAppointmentDetail)
        _currentPage = kAppointmentDetail;
    else
        _currentPage = title;
    _rebuild();
    if (title != kPrescription)
        _deps.holders->get<PrescriptionWorkspaceController>()->closeWorkspace();
}

void DashboardScreen::_navigateToCreateRx(const CreateRxRequest &r)
{
    _rxPatientId = r.patientId;
    _rxPatientName = r.patientName;
    _rxPatientAge = r.patientAge;
    _rxPatientGender = r.patientGender;
    _rxPatientPhone = r.patientPhone;
    _rxPatientBloodGroup.reset();
    _rxPatientAddress = r.patientAddress;
    if (!_rxPatientAddress && r.sourceAppointment && r.sourceAppointment->patientInfo)
        _rxPatientAddress = r.sourceAppointment->patientInfo->address;
    _rxSavedPrescription.reset();
    _rxSourcePrescriptionId.reset();
    _rxSourceAppointment = r.sourceAppointment;
    ++_rxWorkspaceKey;
    _currentPage = kPrescription;
    _rebuild();
}

void DashboardScreen::_openPrescriptionFromMap(const PatientMap &m, bool readDisplayId)
{
    std::optional<QString> id = textOf(m, QStringLiteral("patient_id"));
    if (!id && readDisplayId)
        id = textOf(m, QStringLiteral("display_id"));
    if (!id)
        id = textOf(m, QStringLiteral("id"));
    _rxPatientId = id.value_or(QString());
    _rxPatientName = textOf(m, QStringLiteral("name")).value_or(QString());
    _rxPatientAge = textOf(m, QStringLiteral("age")).value_or(QString());
    _rxPatientGender = textOf(m, QStringLiteral("gender")).value_or(QString());
    _rxPatientPhone = textOf(m, QStringLiteral("phone"));
    _rxPatientBloodGroup = textOf(m, QStringLiteral("blood_group"));
    _rxPatientAddress = textOf(m, QStringLiteral("address"));
    _rxSavedPrescription = m.value(QStringLiteral("savedPrescription")).value<std::shared_ptr<SavedPrescription>>();
    _rxSourcePrescriptionId = textOf(m, QStringLiteral("sourcePrescriptionId"));
    _rxSourceAppointment.reset();
    ++_rxWorkspaceKey;
    _currentPage = kPrescription;
    _rebuild();
}

void DashboardScreen::_openFollowUpInShell(const PatientMap &map) { _openPrescriptionFromMap(map, true); }

void DashboardScreen::_viewPatientDetail(const PatientMap &map)
{
    _patientDetailReturnPage = kPatients;
    _selectedPatient = PatientDatabaseService::normalizePatientMap(QJsonObject::fromVariantMap(map)).toVariantMap();
    ++_selectedPatientSerial;
    _currentPage = kPatientDetail;
    _rebuild();
}

void DashboardScreen::_viewPatientDetailFromAppointment(const PatientMap &map)
{
    _viewPatientDetail(map);
    _patientDetailReturnPage = kAppointmentDetail;
}

void DashboardScreen::_backToPatientList()
{
    _currentPage = _patientDetailReturnPage;
    _selectedPatient.reset();
    _patientDetailReturnPage = kPatients;
    _rebuild();
}

void DashboardScreen::_viewAppointmentDetail(const Appointment &appointment)
{
    _selectedAppointment = appointment;
    ++_selectedAppointmentSerial;
    _currentPage = kAppointmentDetail;
    _rebuild();
}

void DashboardScreen::_backToAppointmentList()
{
    _selectedAppointment.reset();
    _currentPage = kAppointment;
    _rebuild();
}

void DashboardScreen::_addFormularyMedicine(const Medicine &medicine)
{
    _pendingFormularyMedicines << medicine;
    _currentPage = kPrescription;
    _rebuild();
}

// --- Deep links --------------------------------------------------------------------------

void DashboardScreen::_setupDeepLinkHandler()
{
    QPointer<DashboardScreen> self(this);
    _deps.deepLinks->setCallback([self](const DeepLinkPatientData &data) {
        if (self)
            self->_handleDeepLink(data);
    });
    if (std::optional<DeepLinkPatientData> pending = _deps.deepLinks->consumePendingDeepLink()) {
        QTimer::singleShot(0, this, [this, data = *pending] { _handleDeepLink(data); });
    }
}

void DashboardScreen::_handleDeepLink(const DeepLinkPatientData &data)
{
    qInfo().noquote() << QStringLiteral("🔗 Dashboard received deep link: ") + linkFields(data);
    if (!data.patientId && !data.name && !data.phone && !data.appointmentId)
        return;
    QTimer::singleShot(0, this, [this, data] { _applyDeepLink(data); });
}

QCoro::Task<void> DashboardScreen::_applyDeepLink(DeepLinkPatientData data)
{
    QPointer<DashboardScreen> self(this);
    // A link for another patient must not silently throw away the prescription being written:
    // it asks first, like leaving the page, and then opens a fresh workspace for the link.
    const bool replacing = _currentPage == kPrescription && !_isStaff();
    if (replacing) {
        if (_navigating) {
            qInfo().noquote() << "DashboardScreen deep link dropped: the unsaved-work question is already open";
            co_return;
        }
        _navigating = true;
        auto asking = _confirmLeaveWorkspace();
        const bool go = co_await asking;
        if (!self)
            co_return;
        _navigating = false;
        if (!go) {
            qInfo().noquote() << "DashboardScreen deep link kept back: the doctor stays on the open prescription";
            co_return;
        }
        ++_rxWorkspaceKey;
    }
    _rxPatientId = data.patientId.value_or(QString());
    _rxPatientName = data.name.value_or(QString());
    _rxPatientAge = data.age.value_or(QString());
    _rxPatientGender = data.gender.value_or(QString());
    _rxPatientPhone = data.phone;
    _rxPatientBloodGroup.reset();
    _rxPatientAddress.reset();
    _rxSavedPrescription.reset();
    _rxSourcePrescriptionId.reset();
    _rxSourceAppointment.reset();
    _currentPage = kPrescription;
    _openedFromDeepLink = true;
    _rebuild();
    _showToast(QStringLiteral("Patient loaded from web: ") + data.name.value_or(QStringLiteral("Unknown")),
               QColor::fromRgb(0xFF4CAF50), QStringLiteral("link"), 3000);
}

// --- Start-up ----------------------------------------------------------------------------

QCoro::Task<void> DashboardScreen::_loadDefaultSideRailPage()
{
    QPointer<DashboardScreen> self(this);
    QStringList titles;
    for (const DashboardMenuItem &m : _getMenuItems()) {
        if (m.title != kSettings)
            titles << m.title;
    }
    QString page;
    try {
        auto resolving = SideRailDefaultService::getResolvedDefault(titles);
        page = co_await resolving;
    } catch (const std::exception &e) {
        qWarning().noquote() << "DashboardScreen default page failed:" << QString::fromUtf8(e.what());
        co_return;
    }
    if (!self || _openedFromDeepLink || page.isEmpty())
        co_return;
    _currentPage = page;
    _rebuild();
}

void DashboardScreen::_initializeSync()
{
    QTimer::singleShot(0, this, [this] {
        QPointer<SyncProvider> sync = _deps.holders->get<SyncProvider>();
        runLogged(sync->initialize(), "start-up sync");
        if (!_user)
            return;
        SyncPokeService::PokeCallback poke = [sync](std::optional<QString> reason) { return forwardPoke(sync, reason); };
        if (_deps.startSyncPoke)
            _deps.startSyncPoke(_user->id, poke);
        else
            runLogged(SyncPokeService::instance().start(_user->id, poke), "change-notification socket");
    });
}

void DashboardScreen::_scheduleUpdateCheck()
{
    QTimer::singleShot(0, this, [this] {
        if (_deps.checkForUpdates)
            _deps.checkForUpdates();
        else
            runLogged(_deps.holders->get<UpdateProvider>()->checkForUpdates(false), "update check");
    });
}

// --- Sign-out and the user menu ----------------------------------------------------------

QCoro::Task<void> DashboardScreen::_handleLogout()
{
    QPointer<DashboardScreen> self(this);
    bool signedOutNow = false;
    try {
        if (_deps.signOut) {
            auto signingOut = _deps.signOut(this);
            signedOutNow = co_await signingOut;
        } else if (_deps.auth) {
            std::function<QCoro::Task<void>()> syncNow = _deps.syncNow;
            if (!syncNow) {
                QPointer<SyncProvider> sync = _deps.holders->get<SyncProvider>();
                syncNow = [sync]() -> QCoro::Task<void> {
                    if (sync)
                        return sync->triggerDeltaSync();
                    return []() -> QCoro::Task<void> { co_return; }();
                };
            }
            auto signingOut = AuthNavigation::signOut(*_deps.auth, this, syncNow);
            signedOutNow = co_await signingOut;
        }
    } catch (const std::exception &e) {
        qWarning().noquote() << "DashboardScreen sign-out failed:" << QString::fromUtf8(e.what());
    }
    // Cancelled (work left to upload) or refused: the doctor stays where he was.
    if (!self || !signedOutNow)
        co_return;
    Q_EMIT signedOut();
    if (_deps.showLogin)
        _deps.showLogin(this);
    else if (_deps.auth)
        AuthNavigation::showLogin(this, *_deps.auth);
}

QCoro::Task<void> DashboardScreen::_openGlobalUserMenu()
{
    QPointer<DashboardScreen> self(this);
    UserAppBarMenu::Context ctx;
    ctx.window = window();
    ctx.anchor = _appBar->userButton();
    ctx.controller = _deps.holders->get<GlobalAppBarController>();
    ctx.zoom = _deps.holders->get<ZoomProvider>();
    ctx.logout = [self]() -> QCoro::Task<void> {
        if (self)
            return self->_handleLogout();
        return []() -> QCoro::Task<void> { co_return; }();
    };
    if (_user)
        ctx.user = UserAppBarMenu::User{_user->name, _user->email, _user->specialization};
    ctx.fetchCredits = _deps.fetchCredits;
    ctx.pushScreen = [self](const QString &title, const QString &which) {
        if (self)
            self->_pushScreen(title, which);
    };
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
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("dashboardPushedPage"));
    page->setAttribute(Qt::WA_StyledBackground);
    page->setStyleSheet(QStringLiteral("QWidget#dashboardPushedPage { background: %1; }")
                            .arg(AppTokensX::tokens(this).background.name()));
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *bar = new QWidget(page);
    bar->setObjectName(QStringLiteral("dashboardPushedBar"));
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setFixedHeight(52);
    bar->setStyleSheet(QStringLiteral("QWidget#dashboardPushedBar { background: white; border-bottom: 1px solid #E2E8F0; }"));
    auto *barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(8, 0, 12, 0);
    auto *back = new QPushButton(QStringLiteral("arrow_back"), bar);
    back->setObjectName(QStringLiteral("dashboardPushedBack"));
    QFont glyphs(QStringLiteral("Material Icons"));
    glyphs.setPixelSize(22);
    back->setFont(glyphs);
    back->setFixedSize(36, 36);
    back->setCursor(Qt::PointingHandCursor);
    back->setStyleSheet(QStringLiteral("QPushButton { font-family: 'Material Icons'; font-weight: 400; font-size: 22px; color: #1E293B; background: transparent; border: none; padding: 0; }"));
    auto *label = new QLabel(title, bar);
    label->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: 700; color: #1E293B; background: transparent;"));
    barRow->addWidget(back);
    barRow->addWidget(label, 1);
    column->addWidget(bar);
    const auto &factory = which == QLatin1String("print_config") ? _deps.pages.printSettings : _deps.pages.settings;
    QWidget *body = factory ? factory(page)
                            : new DashboardPlaceholderPage(which == QLatin1String("print_config") ? QStringLiteral("Print Configuration")
                                                                                                 : kSettings,
                                                           page);
    column->addWidget(body, 1);
    connect(back, &QPushButton::clicked, page, [page] {
        page->hide();
        page->deleteLater();
    });
    page->setGeometry(rect());
    page->show();
    page->raise();
    _pushed = page;
}

void DashboardScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (_pushed)
        _pushed->setGeometry(rect());
    if (_toast->isVisible())
        _toast->move((width() - _toast->width()) / 2, height() - _toast->height() - 24);
}

// --- Drawing -----------------------------------------------------------------------------

void DashboardScreen::_rebuild()
{
    _appBar->setCurrentPage(_currentPage);
    _appBar->setUserName(_user ? std::optional<QString>(_user->name) : std::nullopt);
    _buildSidebar();
    _showContent();
}

void DashboardScreen::_buildSidebar()
{
    AppStateHolders *h = _deps.holders;
    auto *theme = h->get<PrescriptionThemeProvider>();
    auto *ws = h->get<PrescriptionWorkspaceController>();
    const Brightness b = AppTokensX::brightnessOf(this);
    const PrescriptionThemeMode mode = theme->theme().mode();

    QList<QPair<QString, AppIconRailButton::Spec>> wanted;
    QStringList workspaceNames;
    const QList<DashboardMenuItem> items = _getMenuItems();
    QPointer<DashboardScreen> self(this);
    for (int i = 0; i < items.size(); ++i) {
        const DashboardMenuItem &m = items[i];
        AppIconRailButton::Spec s;
        s.accentColor = AppSectionColors::resolveForTheme(m.section, b, mode);
        s.title = m.title;
        s.icon = m.icon;
        s.customIcon = m.customIcon;
        s.assetIcon = m.assetIcon;
        s.selected = _currentPage == m.title;
        s.mutedIdle = true;
        const QString title = m.title;
        s.onTap = [self, title] {
            if (self)
                self->_handleMenuNavigation(title);
        };
        wanted << qMakePair(QStringLiteral("tooltip_") + m.title, s);
        if (i == 0 && _currentPage == kPrescription && ws->isPanelOpen() && !ws->leftKeys().isEmpty()) {
            QPointer<PrescriptionWorkspaceController> wsp = ws;
            for (const QString &key : ws->leftKeys()) {
                const WorkspaceRailSection info = _deps.workspaceSection
                                                      ? _deps.workspaceSection(key)
                                                      : WorkspaceRailSection{key, QStringLiteral("notes"),
                                                                             AppSectionColors::resolveForTheme(AppSection::medicines, b, mode)};
                AppIconRailButton::Spec k;
                k.accentColor = info.accent;
                k.title = info.label + QStringLiteral(" — double-click to show sections");
                k.icon = info.icon;
                k.selected = ws->activeKey() && *ws->activeKey() == key;
                k.mutedIdle = false;
                k.onTap = [wsp, key] {
                    if (wsp)
                        wsp->openSection(key);
                };
                k.onDoubleTap = [wsp] {
                    if (wsp)
                        wsp->expandPanel();
                };
                wanted << qMakePair(QStringLiteral("workspace_rail_") + key, k);
            }
            wanted << qMakePair(QStringLiteral("workspace_rail_divider"), AppIconRailButton::Spec{});
        }
    }

    QStringList names;
    for (const auto &w : wanted)
        names << w.first;
    if (names == _railNames) {
        // Same entries: update them in place.
        for (const auto &w : wanted) {
            if (auto *btn = _rail->findChild<AppIconRailButton *>(w.first))
                btn->setSpec(w.second);
        }
        return;
    }
    _rail->clearChildren();
    for (const auto &w : wanted) {
        if (w.first == QLatin1String("workspace_rail_divider")) {
            QWidget *line = AppIconRailColumn::divider(RxMono::of(_rail).map(QColor::fromRgb(0xFFD7D3CC)), 14, 8);
            line->setObjectName(w.first);
            _rail->addChild(line);
            continue;
        }
        auto *btn = new AppIconRailButton(w.second);
        btn->setObjectName(w.first);
        _rail->addChild(btn);
    }
    _railNames = names;
}

QString DashboardScreen::_pageToken() const
{
    if (_currentPage == kPrescription)
        return _isStaff() ? QStringLiteral("denied") : kPrescription + QLatin1Char('#') + QString::number(_rxWorkspaceKey);
    if (_currentPage == kPatientDetail && _selectedPatient)
        return kPatientDetail + QLatin1Char('#') + QString::number(_selectedPatientSerial);
    if (_currentPage == kPatientDetail)
        return kPatients;
    if (_currentPage == kAppointmentDetail && _selectedAppointment)
        return kAppointmentDetail + QLatin1Char('#') + QString::number(_selectedAppointmentSerial);
    if (_currentPage == kAppointmentDetail)
        return kAppointment;
    return _currentPage;
}

void DashboardScreen::_showContent()
{
    const QString token = _pageToken();
    if (token == _pageTokenShown && _page) {
        if (_currentPage == kPrescription)
            _flushPendingFormulary();
        return;
    }
    QWidget *old = _page;
    QWidget *page = _getContentWidget();
    page->setParent(_content);
    _content->addWidget(page);
    _content->setCurrentWidget(page);
    _page = page;
    _pageTokenShown = token;
    if (old) {
        _content->removeWidget(old);
        old->deleteLater();
    }
    if (_currentPage == kPrescription)
        _flushPendingFormulary();
    Q_EMIT pageChanged(_currentPage);
}

QWidget *DashboardScreen::_getContentWidget()
{
    QPointer<DashboardScreen> self(this);
    const auto placeholder = [this](const QString &title) -> QWidget * {
        return new DashboardPlaceholderPage(title, _content);
    };
    const DashboardPageFactories &f = _deps.pages;
    const PatientMapCallback openRxA = [self](const PatientMap &m) {
        if (self)
            self->_openPrescriptionFromMap(m, true);
    };
    const PatientMapCallback openRxB = [self](const PatientMap &m) {
        if (self)
            self->_openPrescriptionFromMap(m, false);
    };
    const CreateRxCallback createRx = [self](const CreateRxRequest &r) {
        if (self)
            self->_navigateToCreateRx(r);
    };
    const auto patientsPage = [&]() -> QWidget * {
        PatientsPageInputs in;
        in.onViewPatient = [self](const PatientMap &m) {
            if (self)
                self->_viewPatientDetail(m);
        };
        in.onCreatePrescription = createRx;
        in.onOpenPrescription = openRxA;
        in.embedded = false;
        return f.patients ? f.patients(in, _content) : placeholder(kPatients);
    };

    if (_currentPage == kPrescription && _isStaff())
        return buildAccessDeniedPage(_content);
    if (_currentPage == kPrescription) {
        QWidget *page = f.prescription ? f.prescription(rxInputs(), _content) : new PlaceholderPrescriptionPage(rxInputs(), _content);
        RxMonoScope::apply(page);
        return page;
    }
    if (_currentPage == kPatients || (_currentPage == kPatientDetail && !_selectedPatient))
        return patientsPage();
    if (_currentPage == kPatientDetail) {
        PatientDetailPageInputs in;
        in.patient = *_selectedPatient;
        in.onBack = [self] {
            if (self)
                self->_backToPatientList();
        };
        in.onOpenPrescription = openRxA;
        return f.patientDetail ? f.patientDetail(in, _content) : placeholder(kPatientDetail);
    }
    if (_currentPage == kAppointmentDetail && _selectedAppointment) {
        AppointmentDetailPageInputs in;
        in.appointment = *_selectedAppointment;
        in.onBack = [self] {
            if (self)
                self->_backToAppointmentList();
        };
        in.onCreatePrescription = createRx;
        in.onOpenPrescription = openRxB;
        in.onViewPatient = [self](const PatientMap &m) {
            if (self)
                self->_viewPatientDetailFromAppointment(m);
        };
        return f.appointmentDetail ? f.appointmentDetail(in, _content) : placeholder(kAppointmentDetail);
    }
    if (_currentPage == kAppointment || _currentPage == kAppointmentDetail) {
        AppointmentsPageInputs in;
        in.onViewAppointment = [self](const Appointment &a) {
            if (self)
                self->_viewAppointmentDetail(a);
        };
        return f.appointments ? f.appointments(in, _content) : placeholder(kAppointment);
    }
    if (_currentPage == kFormulary) {
        FormularyPageInputs in;
        in.onAddToPrescription = [self](const Medicine &m) {
            if (self)
                self->_addFormularyMedicine(m);
        };
        return f.formulary ? f.formulary(in, _content) : placeholder(kFormulary);
    }
    if (_currentPage == kMealPlanning)
        return f.mealPlanner ? f.mealPlanner(_content) : placeholder(kMealPlanning);
    if (_currentPage == kSettings)
        return f.settings ? f.settings(_content) : placeholder(kSettings);
    if (f.home)
        return f.home(_content);
    return new DashboardContent(_deps.holders->get<SyncProvider>(), _content);
}

PrescriptionWorkspaceAccess *DashboardScreen::_workspace() const
{
    if (!_page || !_pageTokenShown.startsWith(kPrescription + QLatin1Char('#')))
        return nullptr;
    return dynamic_cast<PrescriptionWorkspaceAccess *>(_page.data());
}

void DashboardScreen::_flushPendingFormulary()
{
    if (_pendingFormularyMedicines.isEmpty())
        return;
    // After the frame: the workspace takes medicines once it is built.
    QTimer::singleShot(0, this, [this] {
        PrescriptionWorkspaceAccess *ws = _workspace();
        if (!ws || _pendingFormularyMedicines.isEmpty())
            return;
        const QList<Medicine> pending = std::exchange(_pendingFormularyMedicines, {});
        for (const Medicine &m : pending)
            ws->addMedicine(m);
    });
}

void DashboardScreen::_showToast(const QString &text, const QColor &color, const QString &icon, int ms)
{
    _toast->setProperty("_text", text);
    _toast->setTextFormat(Qt::RichText);
    _toast->setText(QStringLiteral("<span style=\"font-family:'Material Icons'; font-size:18px;\">%1</span>"
                                   "&nbsp;&nbsp;<span style=\"font-size:14px;\">%2</span>")
                        .arg(icon, text.toHtmlEscaped()));
    _toast->setStyleSheet(QStringLiteral("QLabel#dashboardToast { background: %1; color: white; border-radius: 6px; "
                                         "padding: 10px 16px; }")
                              .arg(color.name()));
    _toast->adjustSize();
    _toast->move((width() - _toast->width()) / 2, height() - _toast->height() - 24);
    _toast->show();
    _toast->raise();
    _toastTimer.start(ms);
}

} // namespace orvanta
