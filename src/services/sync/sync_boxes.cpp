#include "services/sync/sync_boxes.h"

#include "services/database/box_catalogue.h"
#include "services/database/prescription_database_service.h"
#include "services/database/safe_hoardex.h"
#include "utils/error_text.h"

#include <QDebug>

#include <vector>

namespace orvanta {

namespace {

using SettingsBox = SyncScope::SettingsBox;
using MetadataBox = SyncScope::MetadataBox;

const QString kMetadataBase = QString::fromLatin1(box_names::kSyncMetadata);
const QString kSettingsBase = QString::fromLatin1(box_names::kSyncSettings);
// Written by earlier versions into the shared settings box: the doctor who used it last.
const QString kSharedOwnerKey = QStringLiteral("sync_owner");
// Set in a doctor's own settings once the shared boxes were looked at for him.
const QString kAdoptedKey = QStringLiteral("shared_sync_boxes_adopted");

void registerMetadataAdapter(hoardex::HoardexImpl &engine)
{
    if (!engine.isAdapterRegistered(record_type::kSyncMetadata))
        engine.registerAdapter(std::make_shared<SyncMetadataAdapter>());
}

} // namespace

SyncBoxes::SyncBoxes(Deps deps) : _deps(std::move(deps))
{
    Q_ASSERT_X(_deps.clock && _deps.doctorId && _deps.masterKey && _deps.opener && _deps.prescriptions, "SyncBoxes",
               "every dependency is required");
}

QString SyncBoxes::settingsName(const QString &doctorId) { return BoxCatalogue::nameFor(kSettingsBase, doctorId); }

QString SyncBoxes::metadataName(const QString &doctorId) { return BoxCatalogue::nameFor(kMetadataBase, doctorId); }

SyncScope SyncBoxes::scopeFor(const QString &doctor) const
{
    auto &engine = _deps.opener->engine();
    return SyncScope({.doctorId = doctor,
                      .settings = engine.box<hoardex::HoardexValue>(settingsName(doctor)),
                      .metadata = engine.box<SyncMetadata>(metadataName(doctor)),
                      .prescriptions = _deps.prescriptions->_boxOrNull(),
                      .signedInDoctor = _deps.doctorId,
                      .clock = _deps.clock});
}

std::optional<SyncScope> SyncBoxes::openScopeOrNull() const
{
    const std::optional<QString> doctor = _deps.doctorId();
    if (!doctor || doctor->isEmpty())
        return std::nullopt;
    auto &engine = _deps.opener->engine();
    if (!engine.isBoxOpen(settingsName(*doctor)) || !engine.isBoxOpen(metadataName(*doctor)))
        return std::nullopt;
    return scopeFor(*doctor);
}

QCoro::Task<SyncScope> SyncBoxes::open()
{
    const std::optional<QString> doctor = _deps.doctorId();
    if (!doctor || doctor->isEmpty())
        throw NoSignedInDoctorError();
    const QString user = *doctor;
    auto &engine = _deps.opener->engine();
    const bool settingsOpen = engine.isBoxOpen(settingsName(user));
    if (!settingsOpen || !engine.isBoxOpen(metadataName(user))) {
        const QByteArray key = co_await _deps.masterKey();
        registerMetadataAdapter(_deps.opener->engine());
        co_await BoxCatalogue::open<SyncMetadata>(*_deps.opener, kMetadataBase, user, key);
        co_await BoxCatalogue::open<hoardex::HoardexValue>(*_deps.opener, kSettingsBase, user, key);
    }
    // The doctor may have signed out while the boxes opened.
    if (_deps.doctorId() != user)
        throw DoctorLeftError();
    SyncScope scope = scopeFor(user);
    if (!settingsOpen)
        co_await adoptSharedBoxes(scope);
    co_return scope;
}

QCoro::Task<SyncScope> SyncBoxes::ensureBoxesOpen()
{
    SyncScope scope = co_await open();
    if (!_deps.prescriptions->isReady())
        co_await _deps.prescriptions->init();
    scope.requireCurrent();
    co_return scopeFor(scope.doctorId());
}

// --- the shared boxes of earlier versions ------------------------------------------------

QCoro::Task<void> SyncBoxes::adoptSharedBoxes(SyncScope scope)
{
    if (scope.setting(kAdoptedKey).kind() == hoardex::HoardexValue::Kind::Bool)
        co_return;
    std::exception_ptr failure;
    try {
        co_await adoptSharedSettings(scope);
        co_await adoptSharedMetadata(scope);
    } catch (...) {
        failure = std::current_exception();
    }
    // Tried again at the next open: whatever stayed in the shared boxes is still there.
    if (failure) {
        qWarning().noquote() << "SyncBoxes.adoptSharedBoxes: kept for the next open:" << errorText(failure);
        co_return;
    }
    auto mark = scope.putSetting(kAdoptedKey, hoardex::HoardexValue(true));
    co_await mark;
}

QCoro::Task<void> SyncBoxes::adoptSharedSettings(SyncScope scope)
{
    auto &engine = _deps.opener->engine();
    if (!engine.isBoxOpen(kSettingsBase) && !co_await engine.boxExists(kSettingsBase))
        co_return;
    auto shared = co_await _deps.opener->open<hoardex::HoardexValue>(kSettingsBase);
    const hoardex::HoardexValue owner = shared->get(hoardex::HoardexKey(kSharedOwnerKey));
    if (owner.kind() != hoardex::HoardexValue::Kind::String || owner.toString() != scope.doctorId()) {
        qInfo().noquote() << "SyncBoxes.adoptSharedSettings: the shared sync settings are another doctor's; left";
        co_await shared->close();
        co_return;
    }
    int copied = 0;
    for (const auto &[key, value] : shared->toMap()) {
        if (key.isString() && key.toString() == kSharedOwnerKey)
            continue;
        // The doctor's own box wins: it was written by this version.
        if (scope.settings()->containsKey(key))
            continue;
        auto put = scope.putSetting(key.toText(), value);
        co_await put;
        ++copied;
    }
    co_await shared->deleteFromDisk();
    qInfo().noquote() << QStringLiteral("SyncBoxes.adoptSharedSettings: %1 setting(s) taken over").arg(copied);
}

QCoro::Task<void> SyncBoxes::adoptSharedMetadata(SyncScope scope)
{
    auto &engine = _deps.opener->engine();
    if (!engine.isBoxOpen(kMetadataBase) && !co_await engine.boxExists(kMetadataBase))
        co_return;
    if (!_deps.prescriptions->isReady())
        co_await _deps.prescriptions->init();
    scope.requireCurrent();
    const auto prescriptions = _deps.prescriptions->_boxOrNull();
    if (!prescriptions)
        throw std::runtime_error("the doctor's prescriptions box is not open");
    registerMetadataAdapter(_deps.opener->engine());
    auto shared = co_await _deps.opener->open<SyncMetadata>(kMetadataBase);
    std::vector<hoardex::HoardexKey> moved;
    for (const auto &[key, entry] : shared->toMap()) {
        // An entry is his when it names one of his prescriptions.
        if (!entry || !prescriptions->containsKey(key))
            continue;
        if (!scope.metadata()->containsKey(key)) {
            scope.requireCurrent();
            auto put = scope.metadata()->put(key, std::make_shared<SyncMetadata>(*entry));
            co_await put;
        }
        moved.push_back(key);
    }
    const qsizetype count = qsizetype(moved.size());
    auto remove = shared->deleteAll(std::move(moved));
    co_await remove;
    if (shared->isEmpty())
        co_await shared->deleteFromDisk();
    else
        co_await shared->close();
    qInfo().noquote() << QStringLiteral("SyncBoxes.adoptSharedMetadata: %1 entry(ies) taken over").arg(count);
}

} // namespace orvanta
