#pragma once
// The medicine memory area of the fake backend: custom medicines and medicine-usage rows
// (default doses). Not installed by default: backend.install(registerFakeBackendMedicine).
//
//   POST /api/rx/custom-medicines/sync   {"medicines": [items]} -> "data": {"synced": [{local_id, server_id}]}
//   GET  /api/rx/custom-medicines        limit, offset -> "data": [items], "meta": {has_more, server_time}
//   POST /api/rx/medicine-usage/sync     {"usage_data": [rows]} -> success
//   GET  /api/rx/medicine-usage          limit, offset -> "data": [rows], "meta": {has_more, server_time}
//
// Every uploaded item or row is kept with the bearer token it came under. The pages carry
// `serverTime` as "server_time" when it is set.

#include "support/backend/fake_backend.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace orvanta::test {

struct FakeMedicineState
{
    struct Upload
    {
        QString token;
        QJsonObject item;
    };
    // Custom medicines the backend holds (served by the download), with "server_id".
    QList<QJsonObject> customMedicines;
    QList<Upload> customUploads;
    // Medicine-usage rows served by the download.
    QList<QJsonObject> usageRows;
    QList<Upload> usageUploads;
    std::optional<QString> serverTime = QStringLiteral("2026-03-01T10:00:00.000Z");
    int nextServerId = 1;
};

void registerFakeBackendMedicine(FakeBackend &backend);

} // namespace orvanta::test
