#include "services/sync/sync_boxes.h"

#include "services/database/box_catalogue.h"
#include "services/database/prescription_database_service.h"
#include "services/database/safe_hoardex.h"

#include <QDebug>

namespace orvanta {

namespace {
const QString kCursorKey = QStringLiteral("sync_cursor_patients");
const QString kLastSyncPrefix = QStringLiteral("last_sync_");
const QString kOwnerKey = QStringLiteral("sync_owner");

QString metadataName() { return QString::fromLatin1(box_names::kSyncMetadata); }

QString settingsName() { return QString::fromLatin1(box_names::kSyncSettings); }
} // namespace

SyncBoxes::SyncBoxes(Deps deps) : _deps(std::move(deps))
{
    Q_ASSERT_X(_deps.clock && _deps.opener && _deps.prescriptions, "SyncBoxes", "a dependency is missing");
}

QCoro::Task<void> SyncBoxes::openSyncBoxes()
{
    auto &engine = _deps.opener->engine();
    if (!engine.isBoxOpen(metadataName())) {
        if (!engine.isAdapterRegistered(record_type::kSyncMetadata))
            engine.registerAdapter(std::make_shared<SyncMetadataAdapter>());
        co_await _deps.opener->open<SyncMetadata>(metadataName());
    }
    if (!engine.isBoxOpen(settingsName()))
        co_await _deps.opener->open<hoardex::HoardexValue>(settingsName());
}

QCoro::Task<void> SyncBoxes::ensureBoxesOpen()
{
    auto open = openSyncBoxes();
    co_await open;
    if (!_deps.prescriptions->isReady())
        co_await _deps.prescriptions->init();
}

std::shared_ptr<hoardex::Box<hoardex::HoardexValue>> SyncBoxes::settingsBox() const
{
    return _deps.opener->engine().box<hoardex::HoardexValue>(settingsName());
}

std::shared_ptr<hoardex::Box<SyncMetadata>> SyncBoxes::metadataBox() const
{
    return _deps.opener->engine().box<SyncMetadata>(metadataName());
}

std::shared_ptr<hoardex::Box<SavedPrescription>> SyncBoxes::prescriptionsBox() const
{
    return _deps.prescriptions->_boxOrNull();
}

std::shared_ptr<hoardex::Box<SyncMetadata>> SyncBoxes::metadataBoxOrNull() const
{
    auto &engine = _deps.opener->engine();
    if (!engine.isBoxOpen(metadataName()))
        return nullptr;
    return engine.box<SyncMetadata>(metadataName());
}

std::optional<QString> SyncBoxes::getSyncCursor() const
{
    const hoardex::HoardexValue v = settingsBox()->get(hoardex::HoardexKey(kCursorKey));
    if (v.kind() != hoardex::HoardexValue::Kind::String || v.toString().isEmpty())
        return std::nullopt;
    return v.toString();
}

QCoro::Task<void> SyncBoxes::setSyncCursor(QString cursor)
{
    auto box = settingsBox();
    auto put = box->put(hoardex::HoardexKey(kCursorKey), cursor);
    co_await put;
}

std::optional<QDateTime> SyncBoxes::getLastSyncTime(const QString &kind) const
{
    const hoardex::HoardexValue v = settingsBox()->get(hoardex::HoardexKey(kLastSyncPrefix + kind));
    if (v.isNull())
        return std::nullopt;
    const QDateTime t = QDateTime::fromString(v.toString(), Qt::ISODateWithMs);
    if (!t.isValid())
        throw std::runtime_error(QStringLiteral("unreadable last sync time for %1").arg(kind).toStdString());
    return t;
}

QCoro::Task<void> SyncBoxes::updateLastSyncTime(QString kind)
{
    auto set = setLastSyncText(kind, _deps.clock().toString(Qt::ISODateWithMs));
    co_await set;
}

QCoro::Task<void> SyncBoxes::setLastSyncText(QString kind, QString time)
{
    auto box = settingsBox();
    auto put = box->put(hoardex::HoardexKey(kLastSyncPrefix + kind), time);
    co_await put;
}

QCoro::Task<void> SyncBoxes::adoptSignedInDoctor(QString userId)
{
    auto open = openSyncBoxes();
    co_await open;
    auto box = settingsBox();
    const hoardex::HoardexValue owner = box->get(hoardex::HoardexKey(kOwnerKey));
    if (owner.kind() == hoardex::HoardexValue::Kind::String && owner.toString() == userId)
        co_return;
    std::vector<hoardex::HoardexKey> stale;
    for (const hoardex::HoardexKey &key : box->keyList()) {
        if (key.isString()
            && (key.toString().startsWith(QLatin1String("sync_cursor_")) || key.toString().startsWith(kLastSyncPrefix)))
            stale.push_back(key);
    }
    if (!stale.empty()) {
        qInfo().noquote()
            << QStringLiteral("Sync: another doctor signed in; %1 sync position(s) start afresh").arg(stale.size());
        co_await box->deleteAll(std::move(stale));
    }
    co_await box->put(hoardex::HoardexKey(kOwnerKey), hoardex::HoardexValue(userId));
}

} // namespace orvanta
