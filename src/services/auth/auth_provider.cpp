#include "services/auth/auth_provider.h"

#include "models/json_error.h"
#include "services/api/api_service.h"
#include "services/auth/auth_v2_service.h"
#include "services/auth/offline_auth_service.h"
#include "services/session/doctor_session_holder.h"
#include "utils/guarded.h"

#include <QDebug>
#include <QDir>
#include <QPointer>
#include <QVariantMap>

namespace orvanta {

namespace {

// Started without waiting: a refresh's failure is logged and goes no further. `running` counts
// the refreshes under way; it outlives the provider.
void startLogged(QString name, AuthProvider::Operation operation, std::shared_ptr<int> running)
{
    ++*running;
    [](QString n, AuthProvider::Operation op, std::shared_ptr<int> count) -> QCoro::Task<void> {
        try {
            co_await op();
        } catch (const std::exception &e) {
            qWarning().noquote() << "AuthProvider: background refresh " + n + " failed: " + QString::fromUtf8(e.what());
        }
        --*count;
    }(std::move(name), std::move(operation), std::move(running));
}

// The backend's user object as a text-keyed JSON map (a copy).
QJsonObject userObjectOf(const QJsonValue &value)
{
    if (!value.isObject())
        throw FormatError(QStringLiteral("the sign-in answer holds no user object"));
    return value.toObject();
}

std::optional<int> optInt(const QJsonObject &o, const QString &key)
{
    const QJsonValue v = o.value(key);
    if (!v.isDouble())
        return std::nullopt;
    return v.toInt();
}

std::optional<QString> nonEmpty(const QJsonValue &v)
{
    if (!v.isString() || v.toString().isEmpty())
        return std::nullopt;
    return v.toString();
}

// The REST client holds `token` when it is the doctor's own, and no token otherwise: whatever
// another doctor left in the keychain must not serve this one.
QCoro::Task<void> useOwnToken(ApiService *api, std::optional<QString> token)
{
    if (token && !token->isEmpty())
        co_await api->saveToken(*token);
    else
        co_await api->clearToken();
}

} // namespace

AuthProvider::AuthProvider(Deps deps, QObject *parent)
    : QObject(parent), _hooks(std::move(deps.hooks)), _doctor(deps.doctor), _offline(&deps.offline), _api(&deps.api)
{
    Q_ASSERT_X(_hooks.prepareMasterKey && _hooks.perUserSetup && _hooks.stopSync && _hooks.countPendingUploads
                   && _hooks.clearUserData && _hooks.clearCurrentUser && _hooks.wipeMasterKey
                   && _hooks.otherDoctorsDataOnDisk,
               "AuthProvider", "a sign-in step is missing");
    registerTokenExpiryCallback();
    // The REST client's last token source: the signed-in doctor's own offline credential
    // (none without a doctor, after a sign-out or a refused token).
    QPointer<AuthProvider> self(this);
    _api->setOfflineTokenSource([self]() -> QCoro::Task<std::optional<QString>> {
        if (!self || !self->_user)
            return []() -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; }();
        // The doctor's own token; never another account's.
        return self->_offline->getCachedToken(self->_user->email);
    });
}

// The REST client's hooks are guarded: they do nothing once the provider is gone.
AuthProvider::~AuthProvider() = default;

void AuthProvider::registerRefresh(const QString &name, RefreshKind kind, Operation operation)
{
    auto &list = _refreshes;
    for (Refresh &r : list) {
        if (r.name == name) {
            r.kind = kind;
            r.operation = std::move(operation);
            return;
        }
    }
    list.append(Refresh{name, kind, std::move(operation)});
}

void AuthProvider::startRefreshes(RefreshMode mode)
{
    // A copy: an operation that starts at once may register another.
    const QList<Refresh> list = _refreshes;
    for (const Refresh &r : list) {
        const bool run = r.kind == RefreshKind::EverySignIn ||
                         (r.kind == RefreshKind::OnlineOnly && mode == RefreshMode::OnlineSignIn) ||
                         (r.kind == RefreshKind::Header && mode != RefreshMode::Offline);
        if (run && r.operation)
            startLogged(r.name, r.operation, _runningRefreshes);
    }
}

void AuthProvider::registerTokenExpiryCallback()
{
    _api->setTokenExpiryListener(guarded(this, &AuthProvider::onTokenExpired));
}

void AuthProvider::onTokenExpired()
{
    // The backend refused the token: whatever the state, no restore may bring it back.
    _tokenRefused = true;
    [](QPointer<AuthProvider> self, ApiService *api) -> QCoro::Task<void> {
        try {
            // Read before the refused token is dropped, to forget its cached copy too.
            const std::optional<QString> token = co_await api->storedToken();
            // A sign-in that finished meanwhile holds a new token: leave it alone.
            if (!self || self->_user)
                co_return;
            OfflineAuthService *offline = self->_offline;
            if (token)
                co_await offline->forgetToken(*token);
            co_await offline->markSignedOut();
            co_await api->clearToken();
        } catch (const std::exception &e) {
            qWarning().noquote() << "AuthProvider: refused token not fully forgotten: " + QString::fromUtf8(e.what());
        }
    }(QPointer<AuthProvider>(this), _api);
    if (!_user)
        return;
    qInfo() << "AuthProvider: the backend refused the token; signed out";
    _user.reset();
    _daysSinceOnline.reset();
    Q_EMIT changed();
    Q_EMIT sessionExpired();
}

void AuthProvider::setLoading(bool loading)
{
    _isLoading = loading;
    Q_EMIT changed();
}

void AuthProvider::clearSessionFigures()
{
    _errorMessage.reset();
    _errorCode.reset();
    _daysSinceOnline.reset();
    _activeSessions.reset();
    _maxSessions.reset();
}

void AuthProvider::resetLoginUiState()
{
    if (!_isLoading)
        return;
    setLoading(false);
}

QString AuthProvider::keyNoticeText(KeyNotice notice)
{
    switch (notice) {
    case KeyNotice::none:
        break;
    case KeyNotice::storesLocked:
        return QStringLiteral("This computer's keychain did not answer, so your saved patients and prescriptions "
                              "could not be opened. You are signed in, but your local data stays closed until the "
                              "keychain works again. Restart Orvanta RX to try again.");
    case KeyNotice::keyRegenerated:
        return QStringLiteral("The key could not be read from this device's keychain, so a new one was created — a "
                              "new key cannot open data saved earlier.");
    }
    return {};
}

QCoro::Task<void> AuthProvider::setUpDoctor(QString userId)
{
    _keyNotice = co_await _hooks.prepareMasterKey();
    if (_keyNotice != KeyNotice::none)
        qWarning().noquote() << QStringLiteral("AuthProvider: key notice %1 for the doctor").arg(int(_keyNotice));
    co_await _hooks.perUserSetup(userId);
}

QCoro::Task<void> AuthProvider::_finalizeAuthenticatedSession(QString userId, bool offline)
{
    co_await setUpDoctor(userId);
    qInfo().noquote() << "User data isolation initialized for: " + userId;
    startRefreshes(offline ? RefreshMode::Offline : RefreshMode::OnlineSignIn);
}

QCoro::Task<bool> AuthProvider::_restoreOfflineSession()
{
    try {
        // A token the backend refused in this run is not brought back by its cached copy;
        // later runs see the sign-out mark the refusal set.
        if (_tokenRefused)
            co_return false;
        const std::optional<QJsonObject> cached = co_await _offline->getCachedUser();
        if (!cached)
            co_return false;
        _user = std::make_shared<const UserModel>(UserModel::fromJson(*cached));
        co_await useOwnToken(_api, co_await _offline->getCachedToken(_user->email));
        co_await setUpDoctor(_user->idText());
        co_return true;
    } catch (const std::exception &e) {
        qWarning().noquote() << "⚠ Offline session restore failed: " + QString::fromUtf8(e.what());
        co_return false;
    }
}

QCoro::Task<bool> AuthProvider::initialize()
{
    setLoading(true);
    bool restored = false;
    bool failed = false;
    try {
        const std::optional<QString> token = co_await _api->getToken();
        if (!token || token->isEmpty()) {
            restored = co_await _restoreOfflineSession();
        } else {
            const AuthProbeResult probe = co_await _api->probeAuthSession();
            if (probe == AuthProbeResult::valid) {
                const std::optional<QJsonObject> profile = co_await _api->getCurrentUser();
                if (!profile) {
                    restored = co_await _restoreOfflineSession();
                } else {
                    _user = std::make_shared<const UserModel>(UserModel::fromJson(*profile));
                    const QString id = _user->idText();
                    co_await setUpDoctor(id);
                    qInfo().noquote() << "🔐 Services initialized for restored session: " + id;
                    startRefreshes(RefreshMode::OnlineRestore);
                    restored = true;
                }
            } else if (probe == AuthProbeResult::invalid) {
                // Refused online: the cached copy of this token must never sign in again,
                // and no cached credential may restore a session until a password does.
                _tokenRefused = true;
                co_await _offline->forgetToken(*token);
                co_await _offline->markSignedOut();
                co_await _api->clearToken();
                _user.reset();
                restored = false;
            } else {
                restored = co_await _restoreOfflineSession();
            }
        }
    } catch (const std::exception &e) {
        qWarning().noquote() << "🔒 Session initialization error: " + QString::fromUtf8(e.what());
        failed = true;
    }
    if (failed)
        restored = co_await _restoreOfflineSession();
    if (!restored)
        _user.reset();
    setLoading(false);
    co_return restored;
}

QCoro::Task<bool> AuthProvider::login(QString identifier, QString password)
{
    _isLoading = true;
    clearSessionFigures();
    Q_EMIT changed();
    try {
        const QJsonObject answer = co_await _api->login(identifier, password);
        if (answer.value(QStringLiteral("success")).toBool()) {
            QJsonObject userObject;
            try {
                userObject = userObjectOf(answer.value(QStringLiteral("user")));
                _user = std::make_shared<const UserModel>(UserModel::fromJson(userObject));
            } catch (const std::exception &e) {
                qWarning().noquote() << "AuthProvider login: user profile unreadable: " + QString::fromUtf8(e.what());
                _errorCode = QStringLiteral("PARSE_ERROR");
                _errorMessage = QStringLiteral(
                    "Login succeeded but user profile was invalid. Please try again or contact support.");
                setLoading(false);
                co_return false;
            }
            _tokenRefused = false;
            _activeSessions = optInt(answer, QStringLiteral("active_sessions"));
            _maxSessions = optInt(answer, QStringLiteral("max_sessions"));
            try {
                co_await _offline->cacheCredentials(_user->email, password,
                                                    answer.value(QStringLiteral("token")).toString(), userObject);
            } catch (const std::exception &e) {
                qWarning().noquote() << "⚠️ Offline credential cache failed (login continues): " +
                                            QString::fromUtf8(e.what());
            }
            co_await _finalizeAuthenticatedSession(_user->idText(), false);
            setLoading(false);
            co_return true;
        }

        const QString code = answer.value(QStringLiteral("code")).toString();
        _errorCode = code.isEmpty() ? std::nullopt : std::optional<QString>(code);
        const QJsonValue message = answer.value(QStringLiteral("message"));
        _errorMessage = message.isString() ? std::optional<QString>(message.toString()) : std::nullopt;
        _activeSessions = optInt(answer, QStringLiteral("active_sessions"));
        _maxSessions = optInt(answer, QStringLiteral("max_sessions"));
        const QJsonValue sessions = answer.value(QStringLiteral("sessions"));
        _sessions = sessions.isArray() ? std::optional<QJsonArray>(sessions.toArray()) : std::nullopt;

        if (code == QLatin1String("MAX_SESSIONS_REACHED")) {
            qInfo().noquote() << QStringLiteral("AuthProvider login: session limit reached (%1 of %2, %3 listed)")
                                     .arg(_activeSessions.value_or(-1))
                                     .arg(_maxSessions.value_or(-1))
                                     .arg(_sessions ? _sessions->size() : 0);
        } else if (code == QLatin1String("NETWORK_ERROR")) {
            const QJsonObject offline = co_await _offline->verifyOfflineLogin(identifier, password);
            if (!offline.value(QStringLiteral("success")).toBool()) {
                setLoading(false);
                co_return false;
            }
            try {
                _user = std::make_shared<const UserModel>(
                    UserModel::fromJson(userObjectOf(offline.value(QStringLiteral("user")))));
            } catch (const std::exception &e) {
                qWarning().noquote() << "AuthProvider login: cached profile unreadable: " + QString::fromUtf8(e.what());
                _errorCode = QStringLiteral("PARSE_ERROR");
                _errorMessage = QStringLiteral("Cached profile is invalid. Please login online once.");
                setLoading(false);
                co_return false;
            }
            co_await useOwnToken(_api, nonEmpty(offline.value(QStringLiteral("token"))));
            _tokenRefused = false;
            _daysSinceOnline = offline.value(QStringLiteral("daysSinceOnline")).toInt();
            _errorMessage.reset();
            _errorCode.reset();
            co_await _finalizeAuthenticatedSession(_user->idText(), true);
            qInfo().noquote() << QStringLiteral("AuthProvider login: signed in offline, %1 days since the last online sign-in")
                                     .arg(*_daysSinceOnline);
            setLoading(false);
            co_return true;
        }
        setLoading(false);
        co_return false;
    } catch (const std::exception &e) {
        qWarning().noquote() << "🔒 Login unexpected error: " + QString::fromUtf8(e.what());
        if (!_errorCode || _errorCode->isEmpty())
            _errorCode = QStringLiteral("UNKNOWN_ERROR");
        if (!_errorMessage || _errorMessage->isEmpty())
            _errorMessage = QStringLiteral("Login failed unexpectedly. Please try again.");
        setLoading(false);
        co_return false;
    }
}

QCoro::Task<void> AuthProvider::setUserFromLoginResult(QJsonObject result)
{
    // Read before any state changes: an unreadable result leaves the provider as it was.
    const QJsonObject userObject = userObjectOf(result.value(QStringLiteral("user")));
    auto user = std::make_shared<const UserModel>(UserModel::fromJson(userObject));
    _user = user;
    _tokenRefused = false;
    _activeSessions = optInt(result, QStringLiteral("active_sessions"));
    _maxSessions = optInt(result, QStringLiteral("max_sessions"));
    _errorMessage.reset();
    _errorCode.reset();
    _sessions.reset();
    _daysSinceOnline.reset();
    // The provider can go while a store write is pending (the program closing mid sign-in).
    const QPointer<AuthProvider> self(this);
    if (result.contains(QStringLiteral("token")) && result.value(QStringLiteral("token")).isString()) {
        try {
            co_await _offline->cacheCredentials(user->email, QString(), result.value(QStringLiteral("token")).toString(),
                                                userObject);
        } catch (const std::exception &e) {
            qWarning().noquote() << "⚠️ Offline credential cache failed (session continues): " +
                                        QString::fromUtf8(e.what());
        }
        if (!self)
            co_return;
    }
    co_await _finalizeAuthenticatedSession(user->idText(), false);
    if (!self)
        co_return;
    _isLoading = false;
    Q_EMIT changed();
}

QCoro::Task<std::optional<QString>> AuthProvider::completeSignIn(QJsonObject result, ResultToken token)
{
    QString failure;
    if (token == ResultToken::toStore) {
        const QString value = result.value(QStringLiteral("token")).toString();
        if (value.isEmpty())
            co_return QStringLiteral("No token received");
        qInfo() << "AuthProvider.completeSignIn: saving the sign-in token";
        try {
            co_await _api->saveToken(value);
        } catch (const std::exception &e) {
            failure = QString::fromUtf8(e.what());
        }
        if (!failure.isEmpty()) {
            qWarning().noquote() << "AuthProvider.completeSignIn: the token could not be saved:" << failure;
            co_return failure;
        }
    }
    try {
        co_await setUserFromLoginResult(result);
        co_return std::nullopt;
    } catch (const std::exception &e) {
        failure = QString::fromUtf8(e.what());
    }
    qWarning().noquote() << "AuthProvider.completeSignIn: the sign-in result could not be used:" << failure;
    try {
        co_await _api->clearToken();
    } catch (const std::exception &e) {
        qWarning() << "AuthProvider.completeSignIn: forgetting the unused token failed:" << e.what();
    }
    co_return failure;
}

QCoro::Task<PendingUploads> AuthProvider::pendingUploads()
{
    if (!_user)
        co_return PendingUploads{};
    try {
        co_return co_await _hooks.countPendingUploads();
    } catch (const std::exception &e) {
        qWarning().noquote() << "AuthProvider: pending uploads not counted: " + QString::fromUtf8(e.what());
        PendingUploads unknown;
        unknown.unknown = true;
        co_return unknown;
    }
}

QCoro::Task<void> AuthProvider::logout(UnsyncedWork unsynced)
{
    const QString userId = _user ? _user->idText() : _doctor.userId().value_or(QString());

    // Counted before anything stops: what is waiting decides whether the data may go.
    const PendingUploads pending = co_await pendingUploads();
    const bool keepData = pending.any() && unsynced == UnsyncedWork::Keep;

    co_await _hooks.stopSync();

    co_await _api->logout();

    bool cleared = false;
    try {
        if (keepData) {
            qInfo().noquote() << QStringLiteral("AuthProvider logout: %1 prescriptions, %2 patients, %3 results not "
                                                "uploaded yet; the doctor's data stays on this machine")
                                     .arg(pending.prescriptions)
                                     .arg(pending.patients)
                                     .arg(pending.results);
        } else {
            co_await _hooks.clearUserData();
            cleared = true;
        }
        co_await _hooks.clearCurrentUser();
    } catch (const std::exception &e) {
        qWarning().noquote() << "Error clearing data: " + QString::fromUtf8(e.what());
    }

    // The master key is shared by every doctor's boxes on this machine: it goes only when
    // this doctor's data went and nobody else's is left.
    if (cleared && !_hooks.otherDoctorsDataOnDisk(userId)) {
        try {
            co_await _hooks.wipeMasterKey();
        } catch (const std::exception &e) {
            qWarning().noquote() << "AuthProvider logout: master key not wiped: " + QString::fromUtf8(e.what());
        }
    } else {
        qInfo() << "AuthProvider logout: master key kept; encrypted data on this machine still needs it";
    }

    co_await _offline->markSignedOut();

    _user.reset();
    clearSessionFigures();
    _sessions.reset();
    _keyNotice = KeyNotice::none;
    _isLoading = false;
    Q_EMIT changed();
    Q_EMIT signedOut();
}

} // namespace orvanta
