// Offline patients: temporary ids, re-keying to the backend's ids, and making sure the
// patient of a prescription exists before the prescription is uploaded.

#include "services/database/patient_database_service.h"
#include "utils/patient_id.h"
#include "services/database/prescription_database_service.h"
#include "utils/patient_age_parser.h"

#include <QDebug>

namespace orvanta {

QStringList PatientDatabaseService::_idsInUse(const PatientBox &box)
{
    QStringList ids;
    for (const auto &record : box.values()) {
        if (!record)
            continue;
        ids.append(record->patientId && !record->patientId->isEmpty() ? *record->patientId : record->id);
        // A re-keyed patient still answers to its former temporary ids (prescriptions and
        // appointments may carry them), and a record moved by ensurePatientForSync may keep
        // a temporary key under another display id: a new patient must reuse neither.
        ids.append(record->id);
        if (record->formerTempIds)
            ids.append(*record->formerTempIds);
    }
    return ids;
}

QCoro::Task<QJsonObject> PatientDatabaseService::createLocalOfflinePatient(OfflinePatientInput in)
{
    auto b = co_await _ensureBox();
    const QDateTime now = _now();
    QStringList inUse = _idsInUse(*b);
    // Prescriptions may still name a temporary id whose patient record is gone.
    inUse.append(_deps.prescriptions.referencedPatientIds());
    const QString tempId = PatientId::newTempPid(inUse, now.date());

    auto patient = std::make_shared<SavedPatient>(tempId, in.name, now, false);
    patient->patientId = tempId;
    patient->phone = in.phone;
    patient->age = in.age;
    patient->gender = in.gender;
    patient->bloodGroup = in.bloodGroup;
    patient->address = in.address;
    patient->email = in.email;
    patient->occupation = in.occupation;
    patient->referredBy = in.referredBy;
    patient->ageYears = in.ageYears;
    patient->ageMonths = in.ageMonths;
    patient->ageDays = in.ageDays;
    patient->lastVisit = now;
    patient->updatedAt = now;

    co_await b->put(tempId, patient);
    co_await _listUpsert(patient);
    qDebug().noquote() << QStringLiteral("📴 Created local offline patient %1").arg(tempId);

    QJsonObject data{{QStringLiteral("id"), tempId}, {QStringLiteral("patient_id"), tempId},
                     {QStringLiteral("name"), in.name}};
    const auto text = [&data](const char *key, const std::optional<QString> &x) {
        if (x)
            data.insert(QLatin1String(key), *x);
    };
    const auto number = [&data](const char *key, const std::optional<qint64> &x) {
        if (x)
            data.insert(QLatin1String(key), double(*x));
    };
    text("phone", in.phone);
    text("age", in.age);
    number("age_years", in.ageYears);
    number("age_months", in.ageMonths);
    number("age_days", in.ageDays);
    text("gender", in.gender);
    text("blood_group", in.bloodGroup);
    text("address", in.address);
    text("email", in.email);
    text("occupation", in.occupation);
    text("referred_by", in.referredBy);
    co_return QJsonObject{{QStringLiteral("success"), true}, {QStringLiteral("offline"), true},
                          {QStringLiteral("data"), data}};
}

QCoro::Task<void> PatientDatabaseService::replaceTempId(QString newId, QString newDisplayId, QString tempId)
{
    if (tempId.isEmpty() || newId.isEmpty())
        co_return;
    auto b = co_await _ensureBox();
    auto old = b->get(tempId);
    if (!old)
        co_return;

    // The store refuses one record object under two keys: the re-keyed patient is a copy.
    auto moved = std::make_shared<SavedPatient>(*old);
    const QString oldDisplay = old->patientId.value_or(QString());
    moved->rememberFormerTempId(tempId);
    moved->rememberFormerTempId(oldDisplay);
    moved->id = newId;
    if (!newDisplayId.isEmpty())
        moved->patientId = newDisplayId;
    moved->isSynced = true;
    moved->updatedAt = _now();
    // The patient may already have arrived from the backend under its new id (a delta sync
    // ran first): keep what only that copy knows instead of overwriting it.
    if (tempId != newId) {
        if (auto arrived = b->get(newId)) {
            _preserveFormerTempIds(*moved, *arrived);
            _mergeInto(*moved, *arrived);
        }
    }

    co_await b->put(newId, moved);
    if (tempId != newId) {
        co_await b->remove(tempId);
        co_await _listRemove(tempId);
    }
    co_await _listUpsert(moved);
    qDebug().noquote() << QStringLiteral("🔄 Re-keyed offline patient %1 → %2 (%3)").arg(tempId, newId, newDisplayId);
}

QCoro::Task<void> PatientDatabaseService::ensurePatientForSync(SyncPatientInput in)
{
    try {
        auto b = co_await _ensureBox();
        const QString p = in.patientId;
        const QString k = in.internalPatientId && !in.internalPatientId->isEmpty()
                              ? *in.internalPatientId
                              : resolveHoardexKey(p, std::nullopt, in.internalPatientId);
        PatientPtr record = b->get(k);

        if (!record && p != k) {
            if (auto underDisplay = b->get(p)) {
                if (underDisplay->id != k) {
                    auto moved = std::make_shared<SavedPatient>(*underDisplay);
                    co_await b->put(k, moved);
                    co_await b->remove(p);
                    record = b->get(k);
                } else {
                    record = underDisplay;
                }
            }
        }
        if (!record) {
            for (const auto &r : b->values()) {
                if (r && (PatientId::same(r->patientId.value_or(QString()), p) || PatientId::same(r->id, p))) {
                    record = r;
                    break;
                }
            }
        }

        if (!record) {
            std::optional<qint64> years, months, days;
            if (!in.age.isEmpty()) {
                const ParsedPatientAge parsed = PatientAgeParser::parse(in.age);
                if (!parsed.isEmpty()) {
                    years = parsed.years();
                    months = parsed.months();
                    days = parsed.days();
                }
            }
            const QDateTime now = _now();
            auto created = std::make_shared<SavedPatient>(k, in.name, now, false);
            created->patientId = p;
            created->phone = in.phone;
            created->age = in.age;
            created->gender = in.gender;
            created->ageYears = years;
            created->ageMonths = months;
            created->ageDays = days;
            created->lastVisit = now;
            created->updatedAt = now;
            co_await b->put(k, created);
            if (p != k && b->containsKey(p))
                co_await b->remove(p);
            co_await _listUpsert(created);
            qDebug().noquote() << QStringLiteral("📝 Created patient for sync: %1").arg(k);
            co_return;
        }

        bool changed = false;
        if (record->name != in.name && !in.name.isEmpty()) {
            record->name = in.name;
            changed = true;
        }
        if (in.phone && !in.phone->isEmpty() && record->phone != in.phone) {
            record->phone = in.phone;
            changed = true;
        }
        if (!in.age.isEmpty()) {
            const ParsedPatientAge parsed = PatientAgeParser::parse(in.age);
            const bool same = record->age == in.age && record->ageYears == std::optional<qint64>(parsed.years())
                              && record->ageMonths == std::optional<qint64>(parsed.months())
                              && record->ageDays == std::optional<qint64>(parsed.days());
            if (!same && !parsed.isEmpty()) {
                record->age = in.age;
                record->ageYears = parsed.years();
                record->ageMonths = parsed.months();
                record->ageDays = parsed.days();
                changed = true;
            }
        }
        if (!changed)
            co_return;
        record->updatedAt = _now();
        record->isSynced = false;
        co_await record->save();
        co_await _listUpsert(record);
        qDebug().noquote() << "📝 Updated patient for sync:" << p;
    } catch (const std::exception &e) {
        qWarning().noquote() << "❌ Error ensuring patient for sync:" << QString::fromUtf8(e.what());
    }
}

} // namespace orvanta
