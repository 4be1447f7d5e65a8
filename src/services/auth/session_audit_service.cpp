#include "services/auth/session_audit_service.h"

#include "services/config/encryption_key_manager.h"
#include "services/database/box_catalogue.h"

#include <QDateTime>
#include <QDebug>
#include <QUuid>

#include <vector>

namespace orvanta {

QCoro::Task<void> SessionAuditService::init()
{
    registerAdapterOnce<SessionAuditEntryAdapter>(_deps.opener.engine());
    const QByteArray keyBytes = co_await _deps.keys.masterKeyBytes();
    // A machine-wide box: no user id in its name.
    auto box = co_await BoxCatalogue::open<SessionAuditEntry>(_deps.opener, QString::fromLatin1(kBoxName), std::nullopt,
                                                              keyBytes);
    _box = box;
    qInfo().noquote() << "[SessionAudit] Box opened (" + QString::number(box->length()) + " entries)";
}

QCoro::Task<void> SessionAuditService::_log()
{
    auto box = _box;
    if (!box || !box->isOpen())
        co_return;
    auto entry = std::make_shared<SessionAuditEntry>(QUuid::createUuid().toString(QUuid::WithoutBraces),
                                                     QString::fromLatin1(kLogoutAll),
                                                     QDateTime::currentSecsSinceEpoch());
    co_await box->add(entry);
    const qint64 excess = box->length() - kMaxEntries;
    if (excess > 0) {
        std::vector<hoardex::HoardexKey> oldest;
        oldest.reserve(size_t(excess));
        for (qint64 i = 0; i < excess; ++i)
            oldest.push_back(box->keyAt(i));
        co_await box->deleteAll(std::move(oldest));
    }
}

} // namespace orvanta
