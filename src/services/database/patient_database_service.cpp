#include "services/database/patient_database_service.h"

#include "services/database/box_catalogue.h"
#include "services/database/prescription_database_service.h"
#include "utils/error_text.h"
#include "utils/json_text_form.h"
#include "utils/patient_id.h"
#include "services/database/safe_hoardex.h"
#include "services/session/doctor_session_holder.h"

#include <QCoro/QCoroTimer>
#include <QDebug>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace orvanta {

namespace {

const char kNotInitialized[] = "PatientDatabaseService not initialized. Call init() first.";

QDateTime activityTime(const SavedPatient &p)
{
    if (p.lastVisit)
        return *p.lastVisit;
    if (p.updatedAt)
        return *p.updatedAt;
    return p.createdAt;
}

bool isNullVariant(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

QString nullText(const std::optional<double> &x)
{
    return x ? QString::number(*x) : QStringLiteral("null");
}
QString nullText(const std::optional<qint64> &x)
{
    return x ? QString::number(*x) : QStringLiteral("null");
}

} // namespace

PatientDatabaseService::PatientDatabaseService(Deps deps) : _deps(std::move(deps)) {}

QString PatientDatabaseService::_currentBoxName() const
{
    return BoxCatalogue::nameFor(QString::fromLatin1(box_names::kPatients), _deps.store.doctor.userId());
}

// The cached box while it is open and still the signed-in doctor's.
std::shared_ptr<PatientDatabaseService::PatientBox> PatientDatabaseService::_cachedBox() const
{
    if (_box && _box->isOpen() && _box->name() == _currentBoxName().toLower())
        return _box;
    return nullptr;
}

QCoro::Task<std::shared_ptr<PatientDatabaseService::PatientBox>> PatientDatabaseService::_openPatientsBox()
{
    const std::optional<QString> user = _deps.store.doctor.userId();
    const QString name = BoxCatalogue::nameFor(QString::fromLatin1(box_names::kPatients), user);
    auto &engine = _deps.store.opener.engine();
    if (!engine.isAdapterRegistered(record_type::kSavedPatient))
        engine.registerAdapter(std::make_shared<SavedPatientAdapter>());
    if (engine.isBoxOpen(name))
        co_return engine.box<SavedPatient>(name);
    const QByteArray key = co_await database_detail::keyOf(_deps.store.masterKey);
    co_return co_await BoxCatalogue::open<SavedPatient>(_deps.store.opener, QString::fromLatin1(box_names::kPatients),
                                                        user, key);
}

QCoro::Task<void> PatientDatabaseService::_listUpsert(PatientPtr p)
{
    if (auto fn = _deps.listUpsert)
        co_await fn(std::move(p));
}

QCoro::Task<void> PatientDatabaseService::_listRemove(QString key)
{
    if (auto fn = _deps.listRemove)
        co_await fn(std::move(key));
}

QCoro::Task<void> PatientDatabaseService::init()
{
    try {
        _box = co_await _openPatientsBox();
        _initialized = true;
    } catch (const std::exception &e) {
        qWarning().noquote() << "❌ PatientDatabaseService init failed:" << errorText(e);
        _initialized = false;
        co_return;
    }
    co_await pruneDuplicatePatients();
}

bool PatientDatabaseService::isInitialized() const { return _initialized && _cachedBox() != nullptr; }

std::shared_ptr<PatientDatabaseService::PatientBox> PatientDatabaseService::box() const
{
    if (auto b = _cachedBox())
        return b;
    throw std::runtime_error(kNotInitialized);
}

QCoro::Task<std::shared_ptr<PatientDatabaseService::PatientBox>> PatientDatabaseService::_ensureBox()
{
    if (auto b = _cachedBox())
        co_return b;
    if (!_initialized)
        co_await init();
    if (auto b = _cachedBox())
        co_return b;
    auto opened = co_await _openPatientsBox();
    _box = opened;
    co_return opened;
}

// --- lookups -----------------------------------------------------------------------------

PatientDatabaseService::PatientPtr PatientDatabaseService::getPatientById(const QString &id) const
{
    if (id.isEmpty())
        return nullptr;
    auto b = box();
    if (auto byKey = b->get(id))
        return byKey;
    if (auto byDisplay = getPatientByDisplayId(id))
        return byDisplay;
    return _findByFormerTempId(b->values(), id);
}

PatientDatabaseService::PatientPtr PatientDatabaseService::getPatientByDisplayId(const QString &id) const
{
    if (id.isEmpty())
        return nullptr;
    try {
        const auto records = box()->values();
        for (const auto &r : records)
            if (r && r->patientId && PatientId::same(*r->patientId, id))
                return r;
        return _findByFormerTempId(records, id);
    } catch (const std::exception &) {
        return nullptr;
    }
}

PatientDatabaseService::PatientPtr PatientDatabaseService::_findByFormerTempId(const std::vector<PatientPtr> &records,
                                                                               const QString &id)
{
    const QString wanted = id.trimmed().toUpper();
    if (wanted.isEmpty())
        return nullptr;
    for (const auto &r : records) {
        if (!r || !r->formerTempIds)
            continue;
        for (const QString &former : *r->formerTempIds)
            if (former.trimmed().toUpper() == wanted)
                return r;
    }
    return nullptr;
}

QString PatientDatabaseService::resolveHoardexKey(const QString &patientId, const std::optional<QString> &id,
                                                  const std::optional<QString> &internalPatientId) const
{
    const QString p = patientId;
    const QString i = id.value_or(QString());
    const QString n = internalPatientId.value_or(QString());
    const auto fallback = [&] {
        if (!n.isEmpty())
            return n;
        if (!i.isEmpty())
            return i;
        return p;
    };
    if (!_initialized)
        return fallback();

    auto b = box();
    QStringList candidates;
    for (const QString &c : {n, i, p})
        if (!c.isEmpty() && !candidates.contains(c))
            candidates.append(c);
    for (const QString &c : candidates)
        if (b->containsKey(c))
            return c;
    if (!p.isEmpty())
        for (const auto &r : b->values())
            if (r && r->patientId && PatientId::same(*r->patientId, p))
                return r->id;
    if (!i.isEmpty() && i != p)
        return i;
    return fallback();
}

QList<PatientDatabaseService::PatientPtr> PatientDatabaseService::getAllPatients() const
{
    QList<PatientPtr> out;
    for (auto &r : box()->values())
        if (r)
            out.append(r);
    std::stable_sort(out.begin(), out.end(),
                     [](const PatientPtr &a, const PatientPtr &b) { return activityTime(*a) > activityTime(*b); });
    return out;
}

QList<QJsonObject> PatientDatabaseService::getAllPatientsAsMap() const
{
    QList<QJsonObject> maps;
    for (const auto &p : getAllPatients())
        maps.append(p->toMap());
    return dedupePatientMaps(maps);
}

QJsonObject PatientDatabaseService::normalizePatientMap(const QJsonObject &map) const
{
    const QString i = lenient::scalarText(map.value(QLatin1String("id")));
    const QJsonValue pid = map.value(QLatin1String("patient_id"));
    const QString d = (pid.isNull() || pid.isUndefined()) ? lenient::scalarText(map.value(QLatin1String("display_id")))
                                                          : lenient::scalarText(pid);
    const QString n = lenient::scalarText(map.value(QLatin1String("internal_patient_id")));

    QString k;
    QString q;
    if (!n.isEmpty()) {
        k = n;
        q = d.isEmpty() ? i : d;
    } else if (d.isEmpty()) {
        k = i;
    } else if (i.isEmpty() || i == d) {
        k = resolveHoardexKey(d, i);
        q = d;
    } else {
        k = i;
        q = d;
    }
    QJsonObject out = map;
    out.insert(QLatin1String("id"), k);
    out.insert(QLatin1String("internal_patient_id"), k);
    if (!q.isEmpty()) {
        out.insert(QLatin1String("patient_id"), q);
        out.insert(QLatin1String("display_id"), q);
    }
    return out;
}

// --- saving ------------------------------------------------------------------------------

QCoro::Task<void> PatientDatabaseService::savePatient(QJsonObject map)
{
    try {
        auto b = co_await _ensureBox();
        auto fresh = SavedPatient::fromJson(map);
        // An id-less record would share the empty key with every other id-less patient.
        if (fresh->id.isEmpty())
            throw std::runtime_error("patient map has no id");
        if (auto stored = b->get(fresh->id)) {
            _preserveDisplayId(*fresh, *stored);
            _preserveFormerTempIds(*fresh, *stored);
            const auto positive = [](const std::optional<qint64> &x) { return x && *x > 0; };
            const bool freshHasAge = positive(fresh->ageYears) || positive(fresh->ageMonths) || positive(fresh->ageDays);
            if (!freshHasAge && (positive(stored->ageMonths) || positive(stored->ageDays))) {
                fresh->age = stored->age;
                fresh->ageYears = stored->ageYears;
                fresh->ageMonths = stored->ageMonths;
                fresh->ageDays = stored->ageDays;
            }
        }
        co_await b->put(fresh->id, fresh);
        co_await _listUpsert(fresh);
    } catch (const std::exception &e) {
        qWarning().noquote() << "❌ Error saving patient:" << errorText(e);
    }
}

QCoro::Task<void> PatientDatabaseService::savePatients(QList<QJsonObject> maps)
{
    try {
        auto b = co_await _ensureBox();
        std::vector<std::pair<hoardex::HoardexKey, PatientPtr>> batch;
        QHash<QString, size_t> slot;
        QList<PatientPtr> saved;
        for (qsizetype i = 0; i < maps.size(); ++i) {
            auto fresh = SavedPatient::fromJson(maps[i]);
            if (fresh->id.isEmpty()) {
                qWarning().noquote() << "⚠️ savePatients: skipped a patient map without an id";
                continue;
            }
            if (auto stored = b->get(fresh->id)) {
                if ((!fresh->patientId || fresh->patientId->isEmpty()) && stored->patientId
                    && !stored->patientId->isEmpty())
                    fresh->patientId = stored->patientId;
                _preserveFormerTempIds(*fresh, *stored);
                if (stored->lastVisit && (!fresh->lastVisit || *stored->lastVisit > *fresh->lastVisit))
                    fresh->lastVisit = stored->lastVisit;
            }
            if (auto it = slot.constFind(fresh->id); it != slot.constEnd()) {
                batch[*it].second = fresh;
            } else {
                slot.insert(fresh->id, batch.size());
                batch.emplace_back(fresh->id, fresh);
            }
            saved.append(fresh);
            if (i > 0 && i % 80 == 0)
                co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        }
        co_await b->putAll(batch);
        if (auto fn = _deps.listUpsertMany; fn && !saved.isEmpty())
            co_await fn(saved);
        qDebug().noquote() << "✅ Saved" << maps.size() << "patients to local storage";
    } catch (const std::exception &e) {
        qWarning().noquote() << "❌ Error saving patients:" << errorText(e);
    }
}

void PatientDatabaseService::_preserveDisplayId(SavedPatient &fresh, const SavedPatient &stored)
{
    if ((!fresh.patientId || fresh.patientId->isEmpty()) && stored.patientId && !stored.patientId->isEmpty())
        fresh.patientId = stored.patientId;
}

void PatientDatabaseService::_preserveFormerTempIds(SavedPatient &fresh, const SavedPatient &stored)
{
    if (!stored.formerTempIds || stored.formerTempIds->isEmpty())
        return;
    QStringList merged = fresh.formerTempIds.value_or(QStringList());
    QSet<QString> seen;
    for (const QString &id : merged)
        seen.insert(id.trimmed().toUpper());
    for (const QString &id : *stored.formerTempIds) {
        const QString form = id.trimmed().toUpper();
        if (form.isEmpty() || seen.contains(form))
            continue;
        merged.append(id.trimmed());
        seen.insert(form);
    }
    fresh.formerTempIds = merged;
}

// --- sync flags and edits ----------------------------------------------------------------

// Record key, then display id, then the full lookup (which adds former temporary ids).
PatientDatabaseService::PatientPtr PatientDatabaseService::_findForEdit(const QString &id)
{
    auto b = box();
    if (auto byKey = b->get(id))
        return byKey;
    if (auto byDisplay = getPatientByDisplayId(id))
        return byDisplay;
    return getPatientById(id);
}

QCoro::Task<void> PatientDatabaseService::markPatientNeedsSync(QString id)
{
    auto record = _findForEdit(id);
    if (!record) {
        qWarning().noquote() << "⚠️ markPatientNeedsSync: patient not found for" << id;
        co_return;
    }
    record->isSynced = false;
    record->updatedAt = _now();
    co_await record->save();
    qDebug().noquote() << "📤 Marked patient for upload:" << record->id;
}

QCoro::Task<void> PatientDatabaseService::markAsSynced(QString key)
{
    auto record = box()->get(key);
    if (!record)
        co_return;
    record->isSynced = true;
    co_await record->save();
}

QCoro::Task<void> PatientDatabaseService::storeRecord(PatientPtr record)
{
    co_await record->save();
    co_await _listUpsert(record);
}

QList<PatientDatabaseService::PatientPtr> PatientDatabaseService::getUnsyncedPatients() const
{
    QList<PatientPtr> out;
    for (auto &r : box()->values())
        if (r && !r->isSynced)
            out.append(r);
    return out;
}

std::optional<qint64> PatientDatabaseService::_asInt(const QVariant &value)
{
    if (isNullVariant(value))
        return std::nullopt;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::Short:
        return value.toLongLong();
    default:
        break;
    }
    bool ok = false;
    const qint64 n = value.toString().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return n;
}

QCoro::Task<void> PatientDatabaseService::updatePatientInfo(QString id, QVariantMap changes)
{
    try {
        auto record = _findForEdit(id);
        if (!record) {
            qWarning().noquote() << "⚠️ updatePatientInfo: patient not found for" << id;
            co_return;
        }
        // Check every text value before touching the record: a bad value changes nothing.
        static const char *const kTextKeys[] = {"name", "phone", "blood_group", "address", "email", "occupation",
                                               "referred_by"};
        for (const char *key : kTextKeys) {
            const auto it = changes.constFind(QLatin1String(key));
            if (it != changes.constEnd() && !isNullVariant(*it) && it->typeId() != QMetaType::QString)
                throw std::runtime_error(QStringLiteral("\"%1\" must be text or null").arg(QLatin1String(key))
                                             .toStdString());
        }
        const auto has = [&](const char *key) { return changes.contains(QLatin1String(key)); };
        const auto value = [&](const char *key) { return changes.value(QLatin1String(key)); };
        const auto text = [&](const char *key) -> std::optional<QString> {
            const QVariant v = value(key);
            if (isNullVariant(v))
                return std::nullopt;
            return v.toString();
        };

        if (has("name") && !isNullVariant(value("name")))
            record->name = value("name").toString();
        if (has("phone")) record->phone = text("phone");
        if (has("blood_group")) record->bloodGroup = text("blood_group");
        if (has("address")) record->address = text("address");
        if (has("email")) record->email = text("email");
        if (has("occupation")) record->occupation = text("occupation");
        if (has("referred_by")) record->referredBy = text("referred_by");
        if (has("age")) record->age = text("age");
        if (has("age_years")) record->ageYears = _asInt(value("age_years"));
        if (has("age_months")) record->ageMonths = _asInt(value("age_months"));
        if (has("age_days")) record->ageDays = _asInt(value("age_days"));
        if (has("date_of_birth") && value("date_of_birth").typeId() == QMetaType::QDateTime)
            record->dateOfBirth = value("date_of_birth").toDateTime();

        record->updatedAt = _now();
        record->isSynced = false;
        co_await record->save();
        co_await _listUpsert(record);
        qDebug().noquote() << "✅ Updated patient info for" << id;
    } catch (const std::exception &e) {
        qWarning().noquote() << "❌ Error updating patient info:" << errorText(e);
    }
}

QCoro::Task<void> PatientDatabaseService::updatePatientVitals(QString id, std::optional<double> height,
                                                              std::optional<double> weight,
                                                              std::optional<qint64> systolic,
                                                              std::optional<qint64> diastolic,
                                                              std::optional<qint64> pulse)
{
    auto record = box()->get(id);
    if (!record)
        record = getPatientByDisplayId(id);
    if (!record)
        co_return;
    if (height && *height > 0) record->height = height;
    if (weight && *weight > 0) record->weight = weight;
    if (systolic && *systolic > 0) record->bloodPressureSystolic = systolic;
    if (diastolic && *diastolic > 0) record->bloodPressureDiastolic = diastolic;
    if (pulse && *pulse > 0) record->pulse = pulse;
    record->updatedAt = _now();
    co_await record->save();
    co_await _listUpsert(record);
    qDebug().noquote() << QStringLiteral("✅ Updated patient vitals - Height: %1 cm, Weight: %2 kg, BP: %3/%4, Pulse: %5")
                              .arg(nullText(height), nullText(weight), nullText(systolic), nullText(diastolic),
                                   nullText(pulse));
}

QCoro::Task<void> PatientDatabaseService::updateLastVisit(QString patientId, std::optional<QString> internalPatientId)
{
    const QString key = resolveHoardexKey(patientId, std::nullopt, internalPatientId);
    auto record = box()->get(key);
    if (!record)
        co_return;
    const QDateTime now = _now();
    record->lastVisit = now;
    record->updatedAt = now;
    co_await record->save();
    co_await _listUpsert(record);
}

} // namespace orvanta
