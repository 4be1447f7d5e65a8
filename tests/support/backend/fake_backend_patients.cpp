// "/api/rx/patients": create, update, search by PID digits, delta pages after a time
// or a cursor, and the latest 100; "/api/v1/patients?patient_id=": one patient by PID or
// record id.
#include "support/backend/fake_backend_sync.h"

#include <QJsonArray>

#include <algorithm>

namespace orvanta::test {

namespace {

const QString kUpdatedAt = QStringLiteral("updated_at");

QString digitsOf(const QString &s)
{
    QString out;
    for (QChar c : s)
        if (c.isDigit())
            out.append(c);
    return out;
}

QDateTime timeOf(const QJsonObject &p)
{
    return QDateTime::fromString(p.value(kUpdatedAt).toString(), Qt::ISODateWithMs);
}

QList<QJsonObject> byTime(const QMap<qint64, QJsonObject> &patients, bool descending)
{
    QList<QJsonObject> list = patients.values();
    std::stable_sort(list.begin(), list.end(), [descending](const QJsonObject &a, const QJsonObject &b) {
        return descending ? timeOf(a) > timeOf(b) : timeOf(a) < timeOf(b);
    });
    return list;
}

QJsonArray arrayOf(const QList<QJsonObject> &list)
{
    QJsonArray a;
    for (const auto &o : list)
        a.append(o);
    return a;
}

} // namespace

QString FakePatientsState::tick()
{
    clock = clock.addSecs(1);
    return clock.toString(Qt::ISODateWithMs);
}

QJsonObject FakePatientsState::put(QJsonObject patient)
{
    qint64 id = patient.value(QStringLiteral("id")).toInteger(0);
    if (id == 0) {
        id = nextId++;
        patient.insert(QStringLiteral("id"), id);
    }
    if (patient.value(QStringLiteral("patient_id")).toString().isEmpty())
        patient.insert(QStringLiteral("patient_id"), QStringLiteral("P%1").arg(id, 7, 10, QLatin1Char('0')));
    patient.insert(kUpdatedAt, tick());
    patients.insert(id, patient);
    return patient;
}

void registerFakeBackendPatients(FakeBackend &backend)
{
    FakeBackend *b = &backend;

    backend.route("POST", QStringLiteral("/api/rx/patients"), [b](const FakeRequest &r) {
        QJsonObject body = r.json();
        body.remove(QStringLiteral("force_new"));
        body.remove(QStringLiteral("id"));
        const QJsonObject stored = b->state<FakePatientsState>().put(body);
        return FakeReply::envelope(stored, QStringLiteral("Created"), 201);
    });

    backend.route("PUT", QStringLiteral("/api/rx/patients/{id}"), [b](const FakeRequest &r) {
        auto &s = b->state<FakePatientsState>();
        const qint64 id = r.params.value(QStringLiteral("id")).toLongLong();
        if (!s.patients.contains(id))
            return FakeReply::failure(404, QStringLiteral("Patient not found"));
        QJsonObject p = s.patients.value(id);
        const QJsonObject body = r.json();
        for (auto it = body.begin(); it != body.end(); ++it)
            p.insert(it.key(), it.value());
        return FakeReply::envelope(s.put(p), QStringLiteral("Updated"));
    });

    backend.route("GET", QStringLiteral("/api/v1/patients"), [b](const FakeRequest &r) {
        const QString wanted = r.query.queryItemValue(QStringLiteral("patient_id"), QUrl::FullyDecoded);
        QList<QJsonObject> found;
        for (const auto &p : b->state<FakePatientsState>().patients)
            if (!wanted.isEmpty()
                && (p.value(QStringLiteral("patient_id")).toString() == wanted
                    || QString::number(p.value(QStringLiteral("id")).toInteger()) == wanted))
                found.append(p);
        return FakeReply::envelope(arrayOf(found));
    });

    backend.route("GET", QStringLiteral("/api/rx/patients"), [b](const FakeRequest &r) {
        auto &s = b->state<FakePatientsState>();
        const QUrlQuery &q = r.query;
        if (q.hasQueryItem(QStringLiteral("search"))) {
            const QString digits = q.queryItemValue(QStringLiteral("search"));
            QList<QJsonObject> found;
            for (const auto &p : s.patients)
                if (digitsOf(p.value(QStringLiteral("patient_id")).toString()) == digits)
                    found.append(p);
            return FakeReply::envelope(arrayOf(found));
        }
        const int perPage = std::max(1, q.queryItemValue(QStringLiteral("per_page")).toInt());
        const int page = std::max(1, q.queryItemValue(QStringLiteral("page")).toInt());
        if (!q.hasQueryItem(QStringLiteral("updated_after"))) {
            const QList<QJsonObject> latest = byTime(s.patients, true).mid(0, perPage);
            return FakeReply::envelope(arrayOf(latest));
        }
        // The cursor, when sent, is the lower bound; else updated_after.
        const QString cursor = q.queryItemValue(QStringLiteral("sync_cursor"), QUrl::FullyDecoded);
        const QDateTime after = QDateTime::fromString(
            cursor.isEmpty() ? q.queryItemValue(QStringLiteral("updated_after"), QUrl::FullyDecoded) : cursor,
            Qt::ISODateWithMs);
        QList<QJsonObject> changed;
        for (const auto &p : byTime(s.patients, false))
            if (!after.isValid() || timeOf(p) > after)
                changed.append(p);
        const int lastPage = std::max(1, int((changed.size() + perPage - 1) / perPage));
        QJsonObject meta{{QStringLiteral("current_page"), page}, {QStringLiteral("last_page"), lastPage}};
        if (!changed.isEmpty())
            meta.insert(QStringLiteral("sync_cursor"), changed.last().value(kUpdatedAt));
        QJsonObject envelope{{QStringLiteral("success"), true},
                             {QStringLiteral("data"), arrayOf(changed.mid((page - 1) * perPage, perPage))},
                             {QStringLiteral("meta"), meta}};
        return FakeReply::json(200, envelope);
    });
}

} // namespace orvanta::test
