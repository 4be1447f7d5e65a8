#pragma once
// What the fake backend holds of the doctor's prescriptions, beside the upload log of
// FakePrescriptionsState: the server records the upload creates or updates, in the server
// prescription format the download reads, with a server clock stamp per write.
//
// Routes (registerFakeBackendPrescriptions, under "/api/rx"):
// - POST "/sync/upload-enhanced": a body whose prescription number the server knows updates
//   that record when its "updated_at" is later (else the server copy stays); any other body
//   makes a new record. duplicateOnKnownNumber turns the update into the whole batch
//   failing with a 500 duplicate-key error, as a server without upsert does.
// - GET "/prescriptions": records written after "updated_after" (server stamps), newest
//   first, "per_page" per "page", with their patients, the deleted ids and "server_time".
// - GET "/sync/download": the same without paging, after "last_sync".
// - GET "/prescriptions/{ref}": one record by prescription number or server id; 404 else.
// - POST "/qr/generate".

#include "support/backend/fake_backend_sync.h"

#include <QDateTime>
#include <QJsonObject>
#include <QMap>
#include <QStringList>

#include <optional>

namespace orvanta::test {

struct FakeRxRecordsState
{
    QMap<qint64, QJsonObject> records;
    QMap<qint64, QDateTime> stampedAt;
    QStringList deletedIds;
    QDateTime clock = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch(), Qt::UTC);
    bool duplicateOnKnownNumber = false;
    bool omitNumberInUpload = false;  // synced entries without "prescription_uuid"
    bool omitServerTime = false;

    QDateTime tick();
    std::optional<qint64> findByNumber(const QString &number) const;
    // An edit made on another computer: fields replaced, "updated_at" as given, stamped.
    QJsonObject edit(qint64 id, const QJsonObject &fields);
    // A deletion on the server: the record goes, its id is reported as deleted.
    void remove(qint64 id);
};

} // namespace orvanta::test
