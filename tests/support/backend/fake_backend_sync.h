#pragma once
// The patient and prescription-upload endpoints of the fake backend, under "/api/rx". Not in
// the default area list: a test installs them with
//   backend.install(registerFakeBackendPatients); backend.install(registerFakeBackendPrescriptions);

#include "support/backend/fake_backend.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QStringList>
#include <QTimeZone>

namespace orvanta::test {

// Patients by integer id. Each write stamps "updated_at" with the server clock, which moves
// on by one second per write so that times order writes strictly.
struct FakePatientsState
{
    QMap<qint64, QJsonObject> patients;
    qint64 nextId = 1001;
    QDateTime clock = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch(), Qt::UTC);

    // Stores (or replaces) a patient as the backend holds it; gives it an id and a PID
    // when it has none, and stamps it. Returns the stored object.
    QJsonObject put(QJsonObject patient);
    QString tick();
};

// Prescriptions received by the upload endpoint, by local id.
struct FakePrescriptionsState
{
    QMap<QString, QJsonObject> stored;
    qint64 nextServerId = 5001;
    bool omitQrInUpload = false;  // synced entries without "qr_string"
    bool echoLocalId = false;     // "server_id" = the local id (a broken server)
    int qrRequests = 0;
};

void registerFakeBackendPatients(FakeBackend &backend);
void registerFakeBackendPrescriptions(FakeBackend &backend);

} // namespace orvanta::test
