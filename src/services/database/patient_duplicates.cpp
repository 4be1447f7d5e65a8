// Duplicate patients: choosing the record to keep, merging duplicates into it at start-up,
// and showing one map per display id in patient lists.

#include "services/database/patient_database_service.h"
#include "utils/json_text_form.h"
#include "utils/patient_id.h"

#include <QDebug>
#include <QHash>
#include <QSet>

namespace orvanta {

namespace {

bool hasText(const std::optional<QString> &x)
{
    return x && !x->isEmpty();
}

bool hasList(const std::optional<QStringList> &x)
{
    return x && !x->isEmpty();
}

std::optional<QDateTime> recencyTime(const SavedPatient &p)
{
    if (p.updatedAt)
        return p.updatedAt;
    if (p.lastVisit)
        return p.lastVisit;
    return p.createdAt;
}

QString jsonText(const QJsonObject &map, const char *key) { return lenient::scalarText(map.value(QLatin1String(key))); }

// Duplicates are grouped by this: the trimmed id, reduced to its digits when PID-like.
QString displayKey(const QString &id)
{
    const QString trimmed = id.trimmed();
    return PatientId::isPidLike(trimmed) ? PatientId::canonical(trimmed) : trimmed;
}

} // namespace

bool PatientDatabaseService::isGhostRow(const SavedPatient &record)
{
    return PatientId::same(record.id, record.patientId.value_or(QString()));
}

int PatientDatabaseService::_fieldScore(const SavedPatient &r)
{
    return int(hasText(r.phone)) + int(hasText(r.age)) + int(hasText(r.gender)) + int(hasText(r.bloodGroup))
           + int(hasText(r.address)) + int(hasText(r.email)) + int(hasText(r.occupation))
           + int(hasText(r.referredBy)) + int(r.dateOfBirth.has_value()) + int(hasList(r.knownAllergies))
           + int(hasList(r.chronicConditions));
}

PatientDatabaseService::PatientPtr PatientDatabaseService::preferredPatient(const PatientPtr &a, const PatientPtr &b)
{
    const bool ghostA = isGhostRow(*a);
    const bool ghostB = isGhostRow(*b);
    if (ghostA != ghostB)
        return ghostA ? b : a;
    const int scoreA = _fieldScore(*a);
    const int scoreB = _fieldScore(*b);
    if (scoreA != scoreB)
        return scoreA > scoreB ? a : b;
    return *recencyTime(*a) < *recencyTime(*b) ? b : a;
}

bool PatientDatabaseService::_canMerge(const SavedPatient &kept, const SavedPatient &other)
{
    if (!PatientId::same(kept.patientId.value_or(QString()), other.patientId.value_or(QString())))
        return false;
    if (kept.name.trimmed().toLower() != other.name.trimmed().toLower())
        return false;
    const QString phoneK = kept.phone.value_or(QString()).trimmed();
    const QString phoneO = other.phone.value_or(QString()).trimmed();
    return phoneK == phoneO || phoneK.isEmpty() || phoneO.isEmpty();
}

bool PatientDatabaseService::_mergeInto(SavedPatient &k, const SavedPatient &o)
{
    bool changed = false;
    const auto fillText = [&changed](std::optional<QString> &mine, const std::optional<QString> &theirs) {
        if (hasText(mine) || !theirs)
            return;
        const QString t = theirs->trimmed();
        if (t.isEmpty())
            return;
        mine = t;
        changed = true;
    };
    fillText(k.phone, o.phone);
    fillText(k.age, o.age);
    fillText(k.gender, o.gender);
    fillText(k.bloodGroup, o.bloodGroup);
    fillText(k.address, o.address);
    fillText(k.email, o.email);
    fillText(k.nationalId, o.nationalId);
    fillText(k.occupation, o.occupation);
    fillText(k.referredBy, o.referredBy);

    if (!k.ageYears && o.ageYears) {
        k.ageYears = o.ageYears;
        k.ageMonths = o.ageMonths;
        k.ageDays = o.ageDays;
        changed = true;
    }
    const auto fill = [&changed](auto &mine, const auto &theirs) {
        if (!mine && theirs) {
            mine = theirs;
            changed = true;
        }
    };
    fill(k.dateOfBirth, o.dateOfBirth);
    fill(k.height, o.height);
    fill(k.weight, o.weight);
    if (!k.bloodPressureSystolic && o.bloodPressureSystolic) {
        k.bloodPressureSystolic = o.bloodPressureSystolic;
        k.bloodPressureDiastolic = o.bloodPressureDiastolic;
        changed = true;
    }
    fill(k.pulse, o.pulse);
    // Allergies and chronic conditions are unioned, not only gap-filled: an allergy known
    // only to the removed duplicate must not vanish with it.
    const auto unite = [&changed](std::optional<QStringList> &mine, const std::optional<QStringList> &theirs) {
        if (!hasList(theirs))
            return;
        QStringList merged = mine.value_or(QStringList());
        QSet<QString> seen;
        for (const QString &x : merged)
            seen.insert(x.trimmed().toLower());
        bool added = false;
        for (const QString &x : *theirs) {
            const QString form = x.trimmed().toLower();
            if (form.isEmpty() || seen.contains(form))
                continue;
            merged.append(x.trimmed());
            seen.insert(form);
            added = true;
        }
        if (added) {
            mine = merged;
            changed = true;
        }
    };
    unite(k.knownAllergies, o.knownAllergies);
    unite(k.chronicConditions, o.chronicConditions);
    // Old references that carry the duplicate's temporary ids must keep finding the patient.
    const QStringList formerBefore = k.formerTempIds.value_or(QStringList());
    k.rememberFormerTempId(o.id);
    for (const QString &former : o.formerTempIds.value_or(QStringList()))
        k.rememberFormerTempId(former);
    if (k.formerTempIds.value_or(QStringList()) != formerBefore)
        changed = true;
    if (o.lastVisit && (!k.lastVisit || *o.lastVisit > *k.lastVisit)) {
        k.lastVisit = o.lastVisit;
        changed = true;
    }
    // Pending local changes of the removed duplicate must still reach the backend.
    if (k.isSynced && !o.isSynced) {
        k.isSynced = false;
        changed = true;
    }
    return changed;
}

QCoro::Task<void> PatientDatabaseService::pruneDuplicatePatients()
{
    if (!isInitialized())
        co_return;
    try {
        auto b = co_await _ensureBox();

        struct Group
        {
            QList<std::pair<QString, PatientPtr>> pairs;
        };
        QList<Group> groups;
        QHash<QString, qsizetype> groupOf;
        for (const auto &key : b->keyList()) {
            auto record = b->get(key);
            if (!record || !record->patientId || record->patientId->isEmpty())
                continue;
            const QString groupKey = displayKey(*record->patientId);
            auto it = groupOf.constFind(groupKey);
            if (it == groupOf.constEnd()) {
                it = groupOf.insert(groupKey, groups.size());
                groups.append(Group{});
            }
            groups[*it].pairs.append({key.toText(), record});
        }

        QList<PatientPtr> toSave;
        QStringList toRemove;
        for (const Group &g : groups) {
            if (g.pairs.size() < 2)
                continue;
            PatientPtr kept = g.pairs.first().second;
            for (qsizetype i = 1; i < g.pairs.size(); ++i)
                kept = preferredPatient(kept, g.pairs[i].second);
            bool keptChanged = false;
            for (const auto &[key, record] : g.pairs) {
                if (record == kept || !_canMerge(*kept, *record))
                    continue;
                keptChanged = _mergeInto(*kept, *record) || keptChanged;
                toRemove.append(key);
            }
            if (keptChanged)
                toSave.append(kept);
        }

        for (const auto &record : toSave)
            co_await record->save();
        for (const QString &key : toRemove) {
            co_await b->remove(key);
            co_await _listRemove(key);
            qDebug().noquote() << "🧹 Removed duplicate patient Hoardex key:" << key;
        }
    } catch (const std::exception &e) {
        qWarning().noquote() << "⚠️ pruneDuplicatePatients failed:" << QString::fromUtf8(e.what());
    }
}

QList<QJsonObject> PatientDatabaseService::dedupePatientMaps(const QList<QJsonObject> &maps) const
{
    QList<QJsonObject> byDisplay;
    QHash<QString, qsizetype> displaySlot;
    QList<QJsonObject> byId;
    QHash<QString, qsizetype> idSlot;

    const auto isGhostMap = [](const QJsonObject &m) {
        return PatientId::same(jsonText(m, "id"), jsonText(m, "patient_id"));
    };

    for (const QJsonObject &map : maps) {
        const QJsonObject m = normalizePatientMap(map);
        const QJsonValue pid = m.value(QLatin1String("patient_id"));
        const QString d = (pid.isNull() || pid.isUndefined()) ? jsonText(m, "display_id") : jsonText(m, "patient_id");
        const QString i = jsonText(m, "id");
        if (!d.isEmpty()) {
            const QString k = displayKey(d);
            const auto it = displaySlot.constFind(k);
            if (it == displaySlot.constEnd()) {
                displaySlot.insert(k, byDisplay.size());
                byDisplay.append(m);
            } else if (isGhostMap(byDisplay[*it]) && !PatientId::same(i, d)) {
                byDisplay[*it] = m;
            }
        } else if (!i.isEmpty()) {
            const auto it = idSlot.constFind(i);
            if (it == idSlot.constEnd()) {
                idSlot.insert(i, byId.size());
                byId.append(m);
            } else {
                byId[*it] = m;
            }
        }
    }
    return byDisplay + byId;
}

} // namespace orvanta
