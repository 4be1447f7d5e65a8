// "/api/rx/sync/upload-enhanced" and "/api/rx/qr/generate". Like the real server, medicine
// fields longer than their 20-character columns fail the prescription with the database's
// error text.
#include "support/backend/fake_backend_sync.h"

#include <QJsonArray>

namespace orvanta::test {

namespace {

const char *const kVarchar20[] = {"type", "quantity", "frequency", "route", "special_instructions",
                                  "interval", "till_number", "till_unit"};

QString tooLongField(const QJsonObject &prescription)
{
    for (const QJsonValue &m : prescription.value(QStringLiteral("medicines")).toArray())
        for (const char *key : kVarchar20)
            if (m.toObject().value(QLatin1String(key)).toString().size() > 20)
                return QLatin1String(key);
    return {};
}

} // namespace

void registerFakeBackendPrescriptions(FakeBackend &backend)
{
    FakeBackend *b = &backend;

    backend.route("POST", QStringLiteral("/api/rx/sync/upload-enhanced"), [b](const FakeRequest &r) {
        auto &s = b->state<FakePrescriptionsState>();
        QJsonArray synced;
        QJsonArray failed;
        for (const QJsonValue &v : r.json().value(QStringLiteral("prescriptions")).toArray()) {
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
            const qint64 serverId = s.nextServerId++;
            s.stored.insert(localId, p);
            QJsonObject entry{{QStringLiteral("local_id"), localId},
                              {QStringLiteral("server_id"), s.echoLocalId ? QJsonValue(localId) : QJsonValue(serverId)},
                              {QStringLiteral("prescription_uuid"), QStringLiteral("uuid-%1").arg(serverId)}};
            if (!s.omitQrInUpload)
                entry.insert(QStringLiteral("qr_string"), QStringLiteral("ORX:uuid-%1").arg(serverId));
            synced.append(entry);
        }
        return FakeReply::envelope(QJsonObject{{QStringLiteral("synced"), synced}, {QStringLiteral("failed"), failed}});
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
