#include "services/sync/sync_scope.h"

namespace orvanta {

namespace {
const QString kCursorKey = QStringLiteral("sync_cursor_patients");
const QString kLastSyncPrefix = QStringLiteral("last_sync_");
} // namespace

SyncScope::SyncScope(Parts parts) : _p(std::move(parts))
{
    Q_ASSERT_X(!_p.doctorId.isEmpty() && _p.settings && _p.metadata, "SyncScope", "a scope belongs to a doctor");
    Q_ASSERT_X(_p.signedInDoctor && _p.clock, "SyncScope", "every dependency is required");
}

bool SyncScope::isCurrent() const { return _p.signedInDoctor() == _p.doctorId; }

void SyncScope::requireCurrent() const
{
    if (!isCurrent())
        throw DoctorLeftError();
}

std::optional<QString> SyncScope::getSyncCursor() const
{
    const hoardex::HoardexValue v = setting(kCursorKey);
    if (v.kind() != hoardex::HoardexValue::Kind::String || v.toString().isEmpty())
        return std::nullopt;
    return v.toString();
}

QCoro::Task<void> SyncScope::setSyncCursor(QString cursor) const
{
    auto put = putSetting(kCursorKey, hoardex::HoardexValue(cursor));
    co_await put;
}

std::optional<QDateTime> SyncScope::getLastSyncTime(const QString &kind) const
{
    const hoardex::HoardexValue v = setting(kLastSyncPrefix + kind);
    if (v.isNull())
        return std::nullopt;
    const QDateTime t = QDateTime::fromString(v.toString(), Qt::ISODateWithMs);
    if (!t.isValid())
        throw std::runtime_error(QStringLiteral("unreadable last sync time for %1").arg(kind).toStdString());
    return t;
}

QCoro::Task<void> SyncScope::updateLastSyncTime(QString kind) const
{
    auto set = setLastSyncText(kind, _p.clock().toString(Qt::ISODateWithMs));
    co_await set;
}

QCoro::Task<void> SyncScope::setLastSyncText(QString kind, QString time) const
{
    auto put = putSetting(kLastSyncPrefix + kind, hoardex::HoardexValue(time));
    co_await put;
}

hoardex::HoardexValue SyncScope::setting(const QString &key) const
{
    return _p.settings->get(hoardex::HoardexKey(key));
}

QCoro::Task<void> SyncScope::putSetting(QString key, hoardex::HoardexValue value) const
{
    requireCurrent();
    auto box = _p.settings;
    auto put = box->put(hoardex::HoardexKey(key), std::move(value));
    co_await put;
}

QCoro::Task<void> SyncScope::removeSetting(QString key) const
{
    requireCurrent();
    auto box = _p.settings;
    auto remove = box->remove(hoardex::HoardexKey(key));
    co_await remove;
}

} // namespace orvanta
