// Searches, counts, the display-id repair and the emptying of the patient store.
#include "services/database/patient_database_service.h"

#include "services/session/doctor_session_holder.h"

#include "services/database/box_catalogue.h"
#include "services/database/prescription_database_service.h"
#include "services/database/safe_hoardex.h"
#include "utils/patient_id.h"

#include <QDebug>
#include <QHash>

#include <algorithm>

namespace orvanta {

namespace {

QDateTime recencyOf(const SavedPatient &p)
{
    if (p.lastVisit)
        return *p.lastVisit;
    if (p.updatedAt)
        return *p.updatedAt;
    return p.createdAt;
}

bool anyFormerTempId(const SavedPatient &p, const std::function<bool(const QString &)> &test)
{
    if (!p.formerTempIds)
        return false;
    return std::any_of(p.formerTempIds->cbegin(), p.formerTempIds->cend(),
                       [&](const QString &former) { return test(former.toLower()); });
}

bool matches(const SavedPatient &p, const QString &q, const QString &canonicalQuery)
{
    if (p.name.toLower().contains(q))
        return true;
    if (p.phone && p.phone->contains(q))
        return true;
    if (p.id.toLower().contains(q))
        return true;
    if (p.patientId && p.patientId->toLower().contains(q))
        return true;
    if (!canonicalQuery.isEmpty() && p.patientId && PatientId::canonical(*p.patientId).contains(canonicalQuery))
        return true;
    return anyFormerTempId(p, [&](const QString &former) { return former.contains(q); });
}

bool isExactIdHit(const SavedPatient &p, const QString &q)
{
    if (p.id.toLower() == q)
        return true;
    if (p.patientId && p.patientId->toLower() == q)
        return true;
    if (p.patientId && PatientId::same(*p.patientId, q))
        return true;
    if (PatientId::same(p.id, q))
        return true;
    return anyFormerTempId(p, [&](const QString &former) { return former == q; });
}

} // namespace

QList<PatientDatabaseService::PatientPtr> PatientDatabaseService::searchPatients(const QString &query) const
{
    if (query.isEmpty())
        return getAllPatients();

    const QString q = query.toLower().trimmed();
    const QString canonicalQuery = PatientId::isPidLike(q) ? PatientId::canonical(q) : QString();

    struct Hit
    {
        PatientPtr patient;
        bool exactId;
        bool exactPhone;
        QDateTime recency;
    };
    std::vector<Hit> hits;
    for (const auto &p : box()->values()) {
        if (!p || !matches(*p, q, canonicalQuery))
            continue;
        // The phone tier compares with the query as typed, blanks and case included.
        hits.push_back({p, isExactIdHit(*p, q), p->phone && *p->phone == query, recencyOf(*p)});
    }
    std::stable_sort(hits.begin(), hits.end(), [](const Hit &a, const Hit &b) {
        if (a.exactId != b.exactId)
            return a.exactId;
        if (a.exactPhone != b.exactPhone)
            return a.exactPhone;
        return a.recency > b.recency;
    });

    QList<PatientPtr> out;
    out.reserve(qsizetype(hits.size()));
    for (auto &hit : hits)
        out.append(std::move(hit.patient));
    return out;
}

QList<QJsonObject> PatientDatabaseService::searchPatientsAsMap(const QString &query) const
{
    QList<QJsonObject> out;
    for (const auto &p : searchPatients(query))
        out.append(p->toMap());
    return out;
}

QList<PatientDatabaseService::PatientPtr> PatientDatabaseService::searchByPhone(const QString &text) const
{
    QList<PatientPtr> out;
    if (text.isEmpty())
        return out;
    for (const auto &p : box()->values())
        if (p && p->phone && p->phone->contains(text))
            out.append(p);
    return out;
}

std::optional<QJsonObject> PatientDatabaseService::getPatientByIdAsMap(const QString &id) const
{
    const auto p = getPatientById(id);
    if (!p)
        return std::nullopt;
    return p->toMap();
}

int PatientDatabaseService::patientCount() const { return int(box()->length()); }

QCoro::Task<int> PatientDatabaseService::backfillMissingDisplayIds()
{
    if (!isInitialized())
        co_return 0;
    int restored = 0;
    try {
        auto patients = box();
        std::vector<PatientPtr> candidates;
        for (const auto &p : patients->values())
            if (p && (!p->patientId || p->patientId->isEmpty()) && !p->id.isEmpty())
                candidates.push_back(p);
        if (candidates.empty())
            co_return 0;

        const auto prescriptions = _deps.prescriptions._boxOrNull();
        if (!prescriptions)
            co_return 0;

        QHash<QString, QString> displayIdOf;
        for (const auto &rx : prescriptions->values()) {
            if (!rx)
                continue;
            const QString internalId = rx->internalPatientId.value_or(QString()).trimmed();
            const QString displayId = rx->patientId.trimmed();
            if (internalId.isEmpty() || displayId.isEmpty() || internalId == displayId)
                continue;
            if (!displayIdOf.contains(internalId))
                displayIdOf.insert(internalId, displayId);
        }
        if (displayIdOf.isEmpty())
            co_return 0;

        for (const auto &p : candidates) {
            const auto found = displayIdOf.constFind(p->id);
            if (found == displayIdOf.constEnd())
                continue;
            p->patientId = *found;
            co_await patients->put(p->id, p);
            ++restored;
        }
        if (restored > 0)
            qInfo().noquote() << QStringLiteral("🩹 Restored display IDs for %1 patient(s)").arg(restored);
        co_return restored;
    } catch (const std::exception &e) {
        qWarning().noquote() << "⚠️ Display-ID backfill failed: " + QString::fromUtf8(e.what());
    }
    co_return 0;
}

QCoro::Task<void> PatientDatabaseService::clearAll()
{
    try {
        const auto user = _deps.store.doctor.userId();
        // Without a doctor there is no box of his to empty, and the shared names are not ours.
        if (!user)
            co_return;
        if (isInitialized()) {
            auto patients = box();
            co_await patients->clear();
        }
        // The patient list rows repeat names and phones: emptied with the store.
        const QString listName = BoxCatalogue::nameFor(QString::fromLatin1(box_names::kPatientListView), user);
        if (auto list = _deps.store.opener.engine().getBoxWithoutCheckInternal(listName); list && list->isOpen())
            co_await list->clear();
    } catch (const std::exception &e) {
        qWarning().noquote() << "❌ Error clearing patient database: " + QString::fromUtf8(e.what());
    }
}

} // namespace orvanta
