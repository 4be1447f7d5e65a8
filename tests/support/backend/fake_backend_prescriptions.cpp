// The prescription endpoints under "/api/rx" (see fake_backend_prescriptions.h). Like the
// real server, medicine fields longer than their 20-character columns fail the prescription
// with the database's error text.
#include "support/backend/fake_backend_prescriptions.h"

#include <QJsonArray>

#include <algorithm>

namespace orvanta::test {

namespace {

const char *const kVarchar20[] = {"type", "quantity", "frequency", "route", "special_instructions",
                                  "interval", "till_number", "till_unit"};

const QString kDuplicateError = QStringLiteral(
    "SQLSTATE[23505]: Unique violation: 7 ERROR:  duplicate key value violates unique constraint "
    "\"prescriptions_prescription_uuid_unique\"");

QString tooLongField(const QJsonObject &prescription)
{
    for (const QJsonValue &m : prescription.value(QStringLiteral("medicines")).toArray())
        for (const char *key : kVarchar20)
            if (m.toObject().value(QLatin1String(key)).toString().size() > 20)
                return QLatin1String(key);
    return {};
}

QString textOf(const QJsonValue &v)
{
    return v.isDouble() ? QString::number(v.toInteger()) : v.toString();
}

QDateTime editTimeOf(const QJsonObject &p)
{
    QString t = p.value(QStringLiteral("updated_at")).toString();
    if (t.isEmpty())
        t = p.value(QStringLiteral("created_at")).toString();
    return QDateTime::fromString(t, Qt::ISODateWithMs);
}

QJsonObject patientOf(FakeBackend *b, const QJsonValue &patientId)
{
    const auto &patients = b->state<FakePatientsState>().patients;
    const auto it = patients.constFind(patientId.toVariant().toLongLong());
    if (it == patients.constEnd())
        return {};
    return QJsonObject{{QStringLiteral("id"), it->value(QStringLiteral("id"))},
                       {QStringLiteral("patient_id"), it->value(QStringLiteral("patient_id"))},
                       {QStringLiteral("name"), it->value(QStringLiteral("name"))},
                       {QStringLiteral("age"), it->value(QStringLiteral("age"))},
                       {QStringLiteral("gender"), it->value(QStringLiteral("gender"))},
                       {QStringLiteral("phone"), it->value(QStringLiteral("phone"))}};
}

// An upload body as the server keeps it.
QJsonObject serverRecord(FakeBackend *b, QJsonObject body, qint64 id)
{
    body.insert(QStringLiteral("id"), id);
    if (body.value(QStringLiteral("prescription_uuid")).toString().isEmpty())
        body.insert(QStringLiteral("prescription_uuid"), QStringLiteral("uuid-%1").arg(id));
    body.insert(QStringLiteral("qr_string"), QString(QStringLiteral("ORX:") + body.value(QStringLiteral("prescription_uuid")).toString()));
    const QJsonObject patient = patientOf(b, body.value(QStringLiteral("patient_id")));
    if (!patient.isEmpty())
        body.insert(QStringLiteral("patient"), patient);
    body.remove(QStringLiteral("status"));
    return body;
}

// Records stamped after `after` (all when invalid), newest stamp first.
QList<qint64> changedSince(const FakeRxRecordsState &s, const QDateTime &after)
{
    QList<qint64> ids;
    for (auto it = s.stampedAt.constBegin(); it != s.stampedAt.constEnd(); ++it)
        if (s.records.contains(it.key()) && (!after.isValid() || it.value() > after))
            ids.append(it.key());
    std::stable_sort(ids.begin(), ids.end(), [&s](qint64 a, qint64 b) { return s.stampedAt.value(a) > s.stampedAt.value(b); });
    return ids;
}

QJsonObject downloadData(FakeBackend *b, const QList<qint64> &ids, bool withDeletions, const QDateTime &serverTime)
{
    auto &s = b->state<FakeRxRecordsState>();
    QJsonArray prescriptions;
    QJsonArray patients;
    QSet<QString> seen;
    for (qint64 id : ids) {
        const QJsonObject r = s.records.value(id);
        prescriptions.append(r);
        const QJsonObject patient = r.value(QStringLiteral("patient")).toObject();
        const QString key = textOf(patient.value(QStringLiteral("id")));
        if (!patient.isEmpty() && !seen.contains(key)) {
            seen.insert(key);
            patients.append(b->state<FakePatientsState>().patients.value(key.toLongLong()));
        }
    }
    QJsonObject data{{QStringLiteral("prescriptions"), prescriptions},
                     {QStringLiteral("patients"), patients},
                     {QStringLiteral("deleted_ids"), withDeletions ? QJsonArray::fromStringList(s.deletedIds) : QJsonArray()}};
    if (!s.omitServerTime)
        data.insert(QStringLiteral("server_time"), serverTime.toString(Qt::ISODateWithMs));
    return data;
}

} // namespace

QDateTime FakeRxRecordsState::tick()
{
    clock = clock.addSecs(1);
    return clock;
}

std::optional<qint64> FakeRxRecordsState::findByNumber(const QString &number) const
{
    if (number.isEmpty())
        return std::nullopt;
    for (auto it = records.constBegin(); it != records.constEnd(); ++it)
        if (it->value(QStringLiteral("prescription_uuid")).toString() == number)
            return it.key();
    return std::nullopt;
}

QJsonObject FakeRxRecordsState::edit(qint64 id, const QJsonObject &fields)
{
    QJsonObject r = records.value(id);
    for (auto it = fields.begin(); it != fields.end(); ++it)
        r.insert(it.key(), it.value());
    records.insert(id, r);
    stampedAt.insert(id, tick());
    return r;
}

void FakeRxRecordsState::remove(qint64 id)
{
    records.remove(id);
    stampedAt.remove(id);
    deletedIds.append(QString::number(id));
    tick();
}

void registerFakeBackendPrescriptions(FakeBackend &backend)
{
    FakeBackend *b = &backend;

    backend.route("POST", QStringLiteral("/api/rx/sync/upload-enhanced"), [b](const FakeRequest &r) {
        auto &log = b->state<FakePrescriptionsState>();
        auto &s = b->state<FakeRxRecordsState>();
        const QJsonArray bodies = r.json().value(QStringLiteral("prescriptions")).toArray();
        // One transaction: a known number fails the whole batch before anything is stored.
        if (s.duplicateOnKnownNumber)
            for (const QJsonValue &v : bodies)
                if (s.findByNumber(v.toObject().value(QStringLiteral("prescription_uuid")).toString()))
                    return FakeReply::json(500, QJsonObject{{QStringLiteral("success"), false},
                                                            {QStringLiteral("error"), kDuplicateError}});
        QJsonArray synced;
        QJsonArray failed;
        for (const QJsonValue &v : bodies) {
            const QJsonObject p = v.toObject();
            const QString localId = p.value(QStringLiteral("local_id")).toString();
            const QString field = tooLongField(p);
            if (!field.isEmpty()) {
                failed.append(QJsonObject{
                    {QStringLiteral("local_id"), localId},
                    {QStringLiteral("error"),
                     QStringLiteral("SQLSTATE[22001]: String data, right truncated: 7 ERROR:  value too long for type "
                                    "character varying(20) (SQL: insert into prescription_medicines (%1) ...)")
                         .arg(field)}});
                continue;
            }
            qint64 serverId = 0;
            if (const auto known = s.findByNumber(p.value(QStringLiteral("prescription_uuid")).toString())) {
                serverId = *known;
                // The later edit wins; an older copy leaves the server's as it is.
                if (editTimeOf(p) > editTimeOf(s.records.value(serverId))) {
                    QJsonObject record = serverRecord(b, p, serverId);
                    record.insert(QStringLiteral("local_id"), s.records.value(serverId).value(QStringLiteral("local_id")));
                    s.records.insert(serverId, record);
                    s.stampedAt.insert(serverId, s.tick());
                }
            } else {
                serverId = log.nextServerId++;
                s.records.insert(serverId, serverRecord(b, p, serverId));
                s.stampedAt.insert(serverId, s.tick());
            }
            log.stored.insert(localId, p);
            const QString number = s.records.value(serverId).value(QStringLiteral("prescription_uuid")).toString();
            QJsonObject entry{{QStringLiteral("local_id"), localId},
                              {QStringLiteral("server_id"), log.echoLocalId ? QJsonValue(localId) : QJsonValue(serverId)}};
            if (!s.omitNumberInUpload)
                entry.insert(QStringLiteral("prescription_uuid"), number);
            if (!log.omitQrInUpload)
                entry.insert(QStringLiteral("qr_string"), QString(QStringLiteral("ORX:") + number));
            synced.append(entry);
        }
        return FakeReply::envelope(QJsonObject{{QStringLiteral("synced"), synced},
                                               {QStringLiteral("failed"), failed},
                                               {QStringLiteral("prescriptions_synced"), synced.size()}});
    });

    backend.route("GET", QStringLiteral("/api/rx/prescriptions"), [b](const FakeRequest &r) {
        auto &s = b->state<FakeRxRecordsState>();
        const QDateTime serverTime = s.clock;
        const QDateTime after = QDateTime::fromString(
            r.query.queryItemValue(QStringLiteral("updated_after"), QUrl::FullyDecoded), Qt::ISODateWithMs);
        const QList<qint64> ids = changedSince(s, after);
        const int perPage = std::max(1, r.query.queryItemValue(QStringLiteral("per_page")).toInt());
        const int page = std::max(1, r.query.queryItemValue(QStringLiteral("page")).toInt());
        const int lastPage = std::max(1, int((ids.size() + perPage - 1) / perPage));
        QJsonObject meta{{QStringLiteral("current_page"), page},
                         {QStringLiteral("last_page"), lastPage},
                         {QStringLiteral("per_page"), perPage},
                         {QStringLiteral("total"), int(ids.size())}};
        return FakeReply::json(200, QJsonObject{{QStringLiteral("success"), true},
                                                {QStringLiteral("data"), downloadData(b, ids.mid((page - 1) * perPage, perPage), page == 1, serverTime)},
                                                {QStringLiteral("meta"), meta}});
    });

    backend.route("GET", QStringLiteral("/api/rx/sync/download"), [b](const FakeRequest &r) {
        auto &s = b->state<FakeRxRecordsState>();
        const QDateTime after = QDateTime::fromString(
            r.query.queryItemValue(QStringLiteral("last_sync"), QUrl::FullyDecoded), Qt::ISODateWithMs);
        return FakeReply::envelope(downloadData(b, changedSince(s, after), true, s.clock));
    });

    backend.route("GET", QStringLiteral("/api/rx/prescriptions/{ref}"), [b](const FakeRequest &r) {
        auto &s = b->state<FakeRxRecordsState>();
        const QString ref = r.params.value(QStringLiteral("ref"));
        std::optional<qint64> id = s.findByNumber(ref);
        if (!id && s.records.contains(ref.toLongLong()))
            id = ref.toLongLong();
        if (!id)
            return FakeReply::failure(404, QStringLiteral("Prescription not found"));
        return FakeReply::envelope(s.records.value(*id));
    });

    backend.route("POST", QStringLiteral("/api/rx/qr/generate"), [b](const FakeRequest &r) {
        auto &s = b->state<FakePrescriptionsState>();
        ++s.qrRequests;
        const QString id = r.json().value(QStringLiteral("prescription_id")).toString();
        return FakeReply::envelope(QJsonObject{{QStringLiteral("qr_string"), QStringLiteral("ORX:qr-%1").arg(id)},
                                               {QStringLiteral("prescription_uuid"), QStringLiteral("uuid-%1").arg(id)}});
    });
}

} // namespace orvanta::test
