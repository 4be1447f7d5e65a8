#include "hoardex/hoardex.h"

#include "hoardex/adapters/builtin_adapters.h"
#include "hoardex/backend/backend_manager.h"
#include "hoardex/backend/vm/storage_backend_vm.h"
#include "hoardex/crypto/secure_random.h"

#include <QRegularExpression>
#include <QStandardPaths>

namespace hoardex {

HoardexImpl::HoardexImpl()
{
    registerDefaultAdapters();
}

HoardexImpl::~HoardexImpl() = default;

void HoardexImpl::registerDefaultAdapters()
{
    registerAdapter(std::make_shared<DateTimeWithTimezoneAdapter>(), true);
    registerAdapter(std::make_shared<DateTimeAdapter>(), true);
    registerAdapter(std::make_shared<BigIntAdapter>(), true);
}

void HoardexImpl::init(const QString &homePath)
{
    _homePath = homePath;
    _backendManager = BackendManager::select();
}

BackendManager &HoardexImpl::backendManager()
{
    static std::unique_ptr<BackendManager> fallback = BackendManager::select();
    return _backendManager ? *_backendManager : *fallback;
}

QString HoardexImpl::normalizeBoxName(const QString &name)
{
    static const QRegularExpression valid(QStringLiteral("^[a-z0-9_-]{1,200}$"));
    const QString lower = name.toLower();
    if (!valid.match(lower).hasMatch())
        throw HoardexError(QStringLiteral("Invalid box name \"%1\": use 1 to 200 lower-case letters, digits, \"_\" "
                                          "or \"-\".")
                               .arg(name.left(64)));
    return lower;
}

bool HoardexImpl::isBoxOpen(const QString &name) const
{
    return _openBoxes.contains(name.toLower());
}

std::shared_ptr<BoxBaseImpl> HoardexImpl::getBoxWithoutCheckInternal(const QString &name) const
{
    return _openBoxes.value(name.toLower());
}

std::shared_ptr<BoxBaseImpl> HoardexImpl::getBoxInternal(const QString &name, std::type_index type) const
{
    const QString lower = name.toLower();
    auto box = _openBoxes.value(lower);
    if (!box)
        throw HoardexError(QStringLiteral("Box not found. Did you forget to call Hoardex.openBox()?"));
    if (box->valueType() != type)
        throw HoardexError(QStringLiteral("The box \"%1\" is already open and of type Box<%2>.")
                               .arg(lower, box->valueTypeName()));
    return box;
}

void HoardexImpl::unregisterBox(const QString &name, const BoxBaseImpl *box)
{
    const QString lower = name.toLower();
    if (!box) {
        _pendingOpens.remove(lower);
        _openBoxes.remove(lower);
        return;
    }
    if (auto it = _openBoxes.find(lower); it != _openBoxes.end() && it->get() == box)
        _openBoxes.erase(it);
}

QCoro::Task<std::shared_ptr<BoxBaseImpl>> HoardexImpl::openBoxInternal(QString name, std::type_index type,
                                                                        QString typeName, BoxFactory factory,
                                                                        std::shared_ptr<HoardexCipher> cipher,
                                                                        bool crashRecovery)
{
    Q_UNUSED(typeName);
    const QString lower = normalizeBoxName(name);
    if (_openBoxes.contains(lower))
        co_return getBoxInternal(lower, type);
    if (_pendingOpens.contains(lower)) {
        Completion pending = _pendingOpens.value(lower);
        co_await pending;  // rethrows the failure of that open
        co_return getBoxInternal(lower, type);
    }

    Completion done;
    _pendingOpens.insert(lower, done);
    std::shared_ptr<BoxBaseImpl> box;
    std::exception_ptr failure;
    try {
        auto backend = backendManager().open(lower, _homePath.value_or(QString()), crashRecovery, std::move(cipher));
        box = factory(*this, lower, std::move(backend));
        co_await box->initialize();
        _openBoxes.insert(lower, box);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        if (box)
            co_await box->close();  // releases the files and any lock taken
        _pendingOpens.remove(lower);
        done.complete(failure);
        std::rethrow_exception(failure);
    }
    _pendingOpens.remove(lower);
    done.complete();
    co_return box;
}

QCoro::Task<bool> HoardexImpl::boxExists(QString name)
{
    co_return backendManager().boxExists(normalizeBoxName(name), _homePath.value_or(QString()));
}

QCoro::Task<void> HoardexImpl::deleteBoxFromDisk(QString name)
{
    const QString lower = normalizeBoxName(name);
    if (auto box = _openBoxes.value(lower)) {
        co_await box->deleteFromDisk();
        co_return;
    }
    backendManager().deleteBox(lower, _homePath.value_or(QString()));
}

QByteArray HoardexImpl::generateSecureKey() const
{
    return secureRandomBytes(32);
}

HoardexImpl &Hoardex()
{
    static HoardexImpl engine;
    return engine;
}

QCoro::Task<void> initForApp(HoardexImpl &engine)
{
    engine.init(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    co_return;
}

} // namespace hoardex
