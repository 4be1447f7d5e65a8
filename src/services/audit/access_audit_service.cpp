#include "services/audit/access_audit_service.h"

#include "services/database/box_catalogue.h"
#include "services/config/encryption_key_manager.h"
#include "services/config/key_derivation.h"
#include "services/session/doctor_session_holder.h"

#include <QDebug>
#include <QMessageAuthenticationCode>
#include <QUuid>

#include <algorithm>

namespace orvanta {

AccessAuditService::AccessAuditService(Deps deps) : _deps(deps) {}

QString AccessAuditService::patientHash(const QString &patientId) const
{
    const auto key = _deps.keys.cachedKey();
    if (!key)
        return {};
    const QByteArray mac = QMessageAuthenticationCode::hash(
        patientId.toUtf8(), auditHmacKey(EncryptionKeyManager::keyBytes(*key)), QCryptographicHash::Sha256);
    return QString::fromLatin1(mac.toHex().left(16));
}

std::optional<QString> AccessAuditService::currentUser() const { return _deps.doctor.userId(); }

QCoro::Task<void> AccessAuditService::openFor(std::optional<QString> userId)
{
    registerAdapterOnce<AccessEventAdapter>(_deps.opener.engine());
    const QByteArray keyBytes = co_await _deps.keys.masterKeyBytes();
    auto box = co_await BoxCatalogue::open<AccessEvent>(_deps.opener, QString::fromLatin1(kBoxName), userId, keyBytes);
    _box = box;
    _boxUser = userId;
    qInfo().noquote() << "[AccessAudit] Box opened (" + QString::number(box->length()) + " entries)";
}

QCoro::Task<void> AccessAuditService::init()
{
    _initialised = true;
    co_await openFor(currentUser());
}

bool AccessAuditService::isOpen() const { return _box && _box->isOpen() && _boxUser == currentUser(); }

QCoro::Task<void> AccessAuditService::log(QString patientId)
{
    if (!_initialised)
        co_return;
    if (!isOpen())
        co_await openFor(currentUser());
    const QString hash = patientHash(patientId);
    if (hash.isEmpty()) {
        qWarning() << "[AccessAudit] no master key; view not recorded";
        co_return;
    }
    auto box = _box;
    auto event = std::make_shared<AccessEvent>(QUuid::createUuid().toString(QUuid::WithoutBraces), hash,
                                               QStringLiteral("view"), QDateTime::currentDateTime(),
                                               QStringLiteral("PatientDetail"));
    co_await box->add(event);
    const qint64 excess = box->length() - kMaxEvents;
    if (excess > 0) {
        std::vector<hoardex::HoardexKey> oldest;
        oldest.reserve(size_t(excess));
        for (qint64 i = 0; i < excess; ++i)
            oldest.push_back(box->keyAt(i));
        co_await box->deleteAll(std::move(oldest));
    }
}

QList<std::shared_ptr<AccessEvent>> AccessAuditService::recent() const
{
    if (!isOpen())
        return {};
    auto values = _box->values();
    // Keys grow with each event: reversed first, two events of the same millisecond list the
    // later one first.
    std::reverse(values.begin(), values.end());
    std::stable_sort(values.begin(), values.end(),
                     [](const auto &a, const auto &b) { return a->timestamp > b->timestamp; });
    if (values.size() > size_t(kRecentLimit))
        values.resize(size_t(kRecentLimit));
    return QList<std::shared_ptr<AccessEvent>>(values.begin(), values.end());
}

} // namespace orvanta
