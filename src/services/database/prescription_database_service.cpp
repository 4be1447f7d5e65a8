#include "services/database/prescription_database_service.h"

#include "hoardex/binary/frame_format.h"
#include "hoardex/hoardex_error.h"
#include "services/database/box_catalogue.h"
#include "utils/error_text.h"
#include "utils/patient_id.h"
#include "services/database/prescription_validator.h"
#include "services/database/safe_hoardex.h"
#include "services/session/doctor_session_holder.h"

#include <QCoro/QCoroTimer>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace orvanta {

namespace {

using Ptr = PrescriptionDatabaseService::PrescriptionPtr;

const char kNotInitialised[] = "PrescriptionDatabaseService not initialised. Call init() first.";
const QString kBaseName = QString::fromLatin1(box_names::kPrescriptions);

QString quoted(const QString &name)
{
    return QLatin1Char('"') + name + QLatin1Char('"');
}

void sortNewestFirst(QList<Ptr> &list)
{
    std::stable_sort(list.begin(), list.end(), [](const Ptr &a, const Ptr &b) { return a->createdAt > b->createdAt; });
}

void registerAdapters(hoardex::HoardexImpl &engine)
{
    if (!engine.isAdapterRegistered(record_type::kSavedPrescription))
        engine.registerAdapter(std::make_shared<SavedPrescriptionAdapter>());
    if (!engine.isAdapterRegistered(record_type::kSavedMedicine))
        engine.registerAdapter(std::make_shared<SavedMedicineAdapter>());
}

// Written by the doctor: the registration number decides when both carry one, else the name.
// A prescription that names no doctor cannot be shown to be his.
bool writtenBy(const SavedPrescription &p, const DoctorIdentity &doctor)
{
    const QString reg = p.doctorRegistration.value_or(QString()).trimmed();
    const QString myReg = doctor.registration.value_or(QString()).trimmed();
    if (!reg.isEmpty() && !myReg.isEmpty())
        return reg.compare(myReg, Qt::CaseInsensitive) == 0;
    const QString name = p.doctorName.value_or(QString()).trimmed();
    const QString myName = doctor.name.value_or(QString()).trimmed();
    if (!name.isEmpty() && !myName.isEmpty())
        return name.compare(myName, Qt::CaseInsensitive) == 0;
    return false;
}

} // namespace

PrescriptionDatabaseService::PrescriptionDatabaseService(Deps deps) : _deps(std::move(deps)) {}

std::optional<QString> PrescriptionDatabaseService::_userId() const { return _deps.store.doctor.userId(); }

std::optional<QString> PrescriptionDatabaseService::_storeFile(const QString &stem) const
{
    const auto home = _deps.store.opener.homePath();
    if (!home || home->isEmpty())
        return std::nullopt;
    return *home + QLatin1Char('/') + stem + QString::fromLatin1(hoardex::format::kBoxFileExt);
}

// Completes the open under way (_pending when it starts).
QCoro::Task<void> PrescriptionDatabaseService::_runOpen()
{
    hoardex::Completion done = *_pending;
    try {
        co_await _openBox();
        done.complete();
    } catch (...) {
        done.complete(std::current_exception());
    }
}

QString PrescriptionDatabaseService::_scopedBoxName() const
{
    const auto user = _userId();
    if (!user)
        qWarning().noquote() << " WARNING: No user ID set, using shared box:" << kBaseName;
    return BoxCatalogue::perUserBoxName(kBaseName, user);
}

std::shared_ptr<PrescriptionDatabaseService::PrescriptionBox> PrescriptionDatabaseService::_boxOrNull() const
{
    const QString name = BoxCatalogue::perUserBoxName(kBaseName, _userId());
    // Another doctor's box that is still open is never answered from.
    if (_cached && _cached->isOpen() && _cached->name() == name)
        return _cached;
    auto &engine = _deps.store.opener.engine();
    if (!engine.isBoxOpen(name))
        return nullptr;
    try {
        _cached = engine.box<SavedPrescription>(name);
        return _cached;
    } catch (...) {
        return nullptr;
    }
}

std::shared_ptr<PrescriptionDatabaseService::PrescriptionBox> PrescriptionDatabaseService::_box() const
{
    if (auto b = _boxOrNull())
        return b;
    throw std::runtime_error(kNotInitialised);
}

bool PrescriptionDatabaseService::isReady() const { return _boxOrNull() != nullptr; }

QCoro::Task<void> PrescriptionDatabaseService::init()
{
    if (_boxOrNull())
        co_return;
    // A completed open belongs to an earlier box (closed since, or another doctor's).
    // Our own handle on the open we start: a failed open forgets _pending before _runOpen
    // even returns.
    std::optional<hoardex::Completion> mine;
    if (!_pending || _pending->isCompleted()) {
        _pending = hoardex::Completion();
        mine = *_pending;
        auto started = _runOpen();
    }
    const hoardex::Completion pending = mine ? *mine : *_pending;
    co_await pending;
}

QCoro::Task<void> PrescriptionDatabaseService::reopenForCurrentUser()
{
    if (_pending && !_pending->isCompleted()) {
        const hoardex::Completion pending = *_pending;
        co_await pending.done();
    }
    const std::optional<QString> user = _userId();
    const QString name = BoxCatalogue::perUserBoxName(kBaseName, user);
    if (_cached && _cached->isOpen() && _cached->name() == name)
        co_return;
    if (_cached && _cached->isOpen()) {
        auto previous = _cached;
        co_await previous->close();
    }
    if (user)
        co_await _closeFlatBox();
    _cached.reset();
    _pending.reset();
    co_await init();
}

QCoro::Task<void> PrescriptionDatabaseService::_closeFlatBox()
{
    auto &engine = _deps.store.opener.engine();
    if (!engine.isBoxOpen(kBaseName))
        co_return;
    try {
        if (auto flat = engine.getBoxWithoutCheckInternal(kBaseName))
            co_await flat->close();
    } catch (const std::exception &e) {
        qWarning().noquote() << "[PrescriptionDB] Could not close the shared box:" << QString::fromUtf8(e.what());
    }
}

QCoro::Task<void> PrescriptionDatabaseService::_openBox()
{
    auto &engine = _deps.store.opener.engine();
    registerAdapters(engine);
    const QString name = _scopedBoxName();

    if (engine.isBoxOpen(name)) {
        bool typed = false;
        try {
            _cached = engine.box<SavedPrescription>(name);
            typed = true;
        } catch (...) {
        }
        if (typed) {
            qDebug().noquote() << "[PrescriptionDB] Reusing already-open box" << quoted(name);
            co_return;
        }
        try {
            if (auto other = engine.getBoxWithoutCheckInternal(name))
                co_await other->close();
        } catch (const std::exception &e) {
            qWarning().noquote() << "⚠️ Could not close untyped prescriptions box:" << QString::fromUtf8(e.what());
        }
    }

    co_await _adoptPreIsolationBox(name);

    std::exception_ptr failure;
    try {
        const QByteArray key = co_await database_detail::keyOf(_deps.store.masterKey);
        auto cipher = BoxCatalogue::cipherFor(kBaseName, key);
        _cached = co_await _deps.store.opener.open<SavedPrescription>(name, cipher);
        qDebug().noquote() << "[PrescriptionDB] Box" << quoted(name) << "opened with AES-256 encryption";
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    _pending.reset();
    if (engine.isBoxOpen(name)) {
        try {
            _cached = engine.box<SavedPrescription>(name);
            co_return;
        } catch (...) {
        }
    }
    qWarning().noquote() << "[PrescriptionDB] Box open failed:" << errorText(failure);
    std::rethrow_exception(failure);
}

QCoro::Task<void> PrescriptionDatabaseService::_adoptPreIsolationBox(QString name)
{
    try {
        if (name.compare(kBaseName, Qt::CaseInsensitive) == 0)
            co_return;
        auto &engine = _deps.store.opener.engine();
        if (engine.isBoxOpen(kBaseName))
            co_return;
        const auto oldPath = _storeFile(kBaseName);
        const auto newPath = _storeFile(name.toLower());
        if (!oldPath || !newPath)
            co_return;
        if (!QFileInfo::exists(*oldPath) || QFileInfo::exists(*newPath) || QFileInfo(*oldPath).size() == 0)
            co_return;

        // The shared box may hold another doctor's prescriptions (two doctors on one machine
        // before boxes were per user): look before moving, and move only a box that is
        // entirely this doctor's. Anything else stays where it is.
        const DoctorIdentity doctor = _deps.writer ? _deps.writer() : DoctorIdentity{};
        const QByteArray key = co_await database_detail::keyOf(_deps.store.masterKey);
        const auto cipher = BoxCatalogue::cipherFor(kBaseName, key);
        // Opening a box the current key cannot read would heal it (copy aside, empty it):
        // such a box is not ours to take and stays as it is.
        if (!_deps.store.opener.keyOpensFirstFrame(kBaseName, *cipher)) {
            qDebug().noquote() << "[PrescriptionDB] Pre-isolation box left in place: written with another key";
            co_return;
        }
        auto shared = co_await _deps.store.opener.open<SavedPrescription>(kBaseName, cipher);
        const auto records = shared->values();
        const bool allHis = !records.empty() && std::all_of(records.begin(), records.end(), [&](const Ptr &p) {
            return p && writtenBy(*p, doctor);
        });
        co_await shared->close();
        if (!allHis) {
            qDebug().noquote() << "[PrescriptionDB] Pre-isolation box left in place: its prescriptions are not all"
                               << "written by the signed-in doctor";
            co_return;
        }
        const qint64 size = QFileInfo(*oldPath).size();
        if (!QFile::rename(*oldPath, *newPath))
            throw std::runtime_error("could not rename " + oldPath->toStdString());
        qDebug().noquote() << "[PrescriptionDB] Adopted" << size << "B of pre-isolation prescriptions into" << quoted(name);
    } catch (...) {
        qWarning().noquote() << "[PrescriptionDB] Pre-isolation adoption skipped:" << errorText(std::current_exception());
    }
}

QCoro::Task<void> PrescriptionDatabaseService::_ensureReady()
{
    if (_boxOrNull())
        co_return;
    _pending.reset();
    bool failed = false;
    try {
        co_await init();
    } catch (...) {
        qWarning().noquote() << "[PrescriptionDB] init retry after:" << errorText(std::current_exception());
        failed = true;
    }
    if (failed) {
        _pending.reset();
        co_await QCoro::sleepFor(std::chrono::milliseconds(200));
        co_await init();
    }
    if (!_boxOrNull())
        throw std::runtime_error("PrescriptionDatabaseService failed to open prescriptions box");
}

QJsonObject PrescriptionDatabaseService::_prescriptionSnapshot(const SavedPrescription &p)
{
    const QDateTime when = p.updatedAt.value_or(p.createdAt);
    return QJsonObject{
        {QStringLiteral("patientName"), p.patientName},
        {QStringLiteral("diagnosis"), p.diagnosis},
        {QStringLiteral("chiefComplaint"), p.chiefComplaint},
        {QStringLiteral("investigation"), p.investigation},
        {QStringLiteral("plan"), p.plan ? QJsonValue(*p.plan) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("medicineCount"), int(p.medicines.size())},
        {QStringLiteral("adviceCount"), int(p.advice.size())},
        {QStringLiteral("updatedAt"), when.toString(Qt::ISODateWithMs)},
    };
}

QCoro::Task<void> PrescriptionDatabaseService::_write(PrescriptionPtr p, QString summary)
{
    co_await _ensureReady();
    PrescriptionValidator::validate(*p);
    co_await _box()->put(p->id, p);

    const Deps &links = _deps;
    if (links.writeAnalytics) {
        try {
            database_detail::startLogged(links.writeAnalytics(p), QStringLiteral("⚠️ writePrescriptionAnalytics failed:"));
        } catch (const std::exception &e) {
            qWarning().noquote() << "⚠️ writePrescriptionAnalytics failed:" << QString::fromUtf8(e.what());
        }
    }
    if (links.recordVersion)
        database_detail::startLogged(links.recordVersion(p->id, _prescriptionSnapshot(*p), summary),
                                     QStringLiteral("⚠️ recordVersion failed:"));
    if (links.prescriptionChanged)
        database_detail::startLogged(links.prescriptionChanged(p->internalPatientId.value_or(QString()), p->patientId),
                                     QStringLiteral("⚠️ onPrescriptionChanged failed:"));
}

QCoro::Task<void> PrescriptionDatabaseService::savePrescription(PrescriptionPtr prescription)
{
    co_await _write(std::move(prescription), QStringLiteral("Created"));
}

QCoro::Task<void> PrescriptionDatabaseService::updatePrescription(PrescriptionPtr prescription)
{
    prescription->updatedAt = _now();
    co_await _write(std::move(prescription), QStringLiteral("Updated"));
}

QCoro::Task<void> PrescriptionDatabaseService::deletePrescription(QString id)
{
    co_await _ensureReady();
    auto b = _box();
    const Ptr stored = b->get(id);
    co_await b->remove(id);
    const Deps &links = _deps;
    if (links.clearVersionHistory)
        co_await links.clearVersionHistory(id);
    if (stored && links.prescriptionChanged)
        database_detail::startLogged(links.prescriptionChanged(stored->internalPatientId.value_or(QString()),
                                                               stored->patientId),
                                     QStringLiteral("⚠️ onPrescriptionChanged failed:"));
}

Ptr PrescriptionDatabaseService::getPrescriptionById(const QString &id) const
{
    auto b = _boxOrNull();
    return b ? b->get(id) : nullptr;
}

QList<Ptr> PrescriptionDatabaseService::getAllPrescriptions() const
{
    QList<Ptr> out;
    if (auto b = _boxOrNull())
        for (auto &p : b->values())
            if (p)
                out.append(p);
    sortNewestFirst(out);
    return out;
}

int PrescriptionDatabaseService::getPrescriptionCount() const
{
    auto b = _boxOrNull();
    return b ? int(b->length()) : 0;
}

QList<Ptr> PrescriptionDatabaseService::getPrescriptionsByPatientId(const QString &patientId) const
{
    QList<Ptr> out;
    auto b = _boxOrNull();
    if (patientId.isEmpty() || !b)
        return out;
    for (auto &p : b->values())
        if (p && (p->patientId == patientId || (p->internalPatientId && *p->internalPatientId == patientId)))
            out.append(p);
    sortNewestFirst(out);
    return out;
}

QList<Ptr> PrescriptionDatabaseService::getPrescriptionsForPatient(const QString &patientId,
                                                                   const QString &otherId) const
{
    QList<Ptr> out;
    QSet<QString> seen;
    for (const QString &id : {patientId, otherId}) {
        if (id.isEmpty())
            continue;
        for (auto &p : getPrescriptionsByPatientId(id))
            if (!seen.contains(p->id)) {
                seen.insert(p->id);
                out.append(p);
            }
    }
    sortNewestFirst(out);
    return out;
}

QList<Ptr> PrescriptionDatabaseService::listTodaysPrescriptionsForPatient(
    const QString &patientId, const std::optional<QString> &internalPatientId) const
{
    QList<Ptr> out;
    auto b = _boxOrNull();
    if (patientId.isEmpty() || !b)
        return out;
    const QStringList aliases = PatientId::aliases(patientId);
    QSet<QString> accepted(aliases.begin(), aliases.end());
    if (internalPatientId && !internalPatientId->isEmpty())
        accepted.insert(*internalPatientId);
    const QDate today = _now().date();
    for (auto &p : b->values()) {
        // The day as the doctor lived it: a time stored in UTC is read in local time.
        if (!p || p->createdAt.toLocalTime().date() != today)
            continue;
        const bool byPatient = accepted.contains(p->patientId);
        const bool byInternal = p->internalPatientId && !p->internalPatientId->isEmpty()
                                && accepted.contains(*p->internalPatientId);
        if (byPatient || byInternal)
            out.append(p);
    }
    std::stable_sort(out.begin(), out.end(), [](const Ptr &a, const Ptr &b) { return a->createdAt < b->createdAt; });
    return out;
}

QCoro::Task<int> PrescriptionDatabaseService::deleteOtherTodaysPrescriptionsForPatient(
    QString patientId, std::optional<QString> internalPatientId, QString keepId)
{
    auto b = _boxOrNull();
    // Without the kept prescription stored, "the others" would be all of today's.
    if (!b || keepId.isEmpty() || !b->containsKey(keepId)) {
        qWarning().noquote() << "⚠️ Same-day cleanup skipped: prescription" << keepId << "is not stored";
        co_return 0;
    }
    int deleted = 0;
    for (const Ptr &p : listTodaysPrescriptionsForPatient(patientId, internalPatientId)) {
        if (p->id == keepId)
            continue;
        qDebug().noquote() << QStringLiteral("🗑️ Retiring same-day duplicate Rx %1 (uuid=%2) — keeping %3")
                                  .arg(p->id, p->prescriptionUuid.value_or(QStringLiteral("null")), keepId);
        co_await deletePrescription(p->id);
        ++deleted;
    }
    co_return deleted;
}

QCoro::Task<void> PrescriptionDatabaseService::remapPatientIds(QString oldId, QString serverInternalId,
                                                               QString serverPatientId)
{
    auto b = _boxOrNull();
    if (oldId.isEmpty() || serverInternalId.isEmpty() || !b)
        co_return;
    const QDateTime now = _now();
    for (auto &p : b->values()) {
        if (!p)
            continue;
        bool changed = false;
        if (p->patientId == oldId) {
            p->patientId = serverPatientId.isEmpty() ? serverInternalId : serverPatientId;
            changed = true;
        }
        if (p->internalPatientId && *p->internalPatientId == oldId) {
            p->internalPatientId = serverInternalId;
            changed = true;
        }
        if (changed) {
            p->updatedAt = now;
            co_await p->save();
        }
    }
    qDebug().noquote() << QStringLiteral("🔄 Remapped prescriptions from %1 → %2 / %3")
                              .arg(oldId, serverInternalId, serverPatientId);
}

QStringList PrescriptionDatabaseService::referencedPatientIds() const
{
    QStringList ids;
    if (auto b = _boxOrNull())
        for (auto &p : b->values()) {
            if (!p)
                continue;
            ids.append(p->patientId);
            if (p->internalPatientId)
                ids.append(*p->internalPatientId);
        }
    return ids;
}

} // namespace orvanta
