#include "support/backend/fake_backend_medicine.h"

#include <QJsonArray>

namespace orvanta::test {

namespace {

FakeReply page(const FakeRequest &r, const QList<QJsonObject> &rows, const std::optional<QString> &serverTime)
{
    const int limit = r.query.queryItemValue(QStringLiteral("limit")).toInt();
    const int offset = r.query.queryItemValue(QStringLiteral("offset")).toInt();
    QJsonArray data;
    for (int i = offset; i < rows.size() && i < offset + limit; ++i)
        data.append(rows.at(i));
    QJsonObject meta{{QStringLiteral("has_more"), offset + limit < rows.size()}};
    if (serverTime)
        meta.insert(QStringLiteral("server_time"), *serverTime);
    return FakeReply::json(
        200,
        QJsonObject{{QStringLiteral("success"), true}, {QStringLiteral("data"), data}, {QStringLiteral("meta"), meta}});
}

} // namespace

void registerFakeBackendMedicine(FakeBackend &backend)
{
    FakeBackend *b = &backend;
    backend.route("POST", QStringLiteral("/api/rx/custom-medicines/sync"), [b](const FakeRequest &r) {
        auto &s = b->state<FakeMedicineState>();
        QJsonArray synced;
        for (const QJsonValue &v : r.json().value(QStringLiteral("medicines")).toArray()) {
            QJsonObject item = v.toObject();
            s.customUploads.append({r.bearerToken(), item});
            const QString serverId = QStringLiteral("srv-%1").arg(s.nextServerId++);
            item.insert(QStringLiteral("server_id"), serverId);
            s.customMedicines.append(item);
            synced.append(QJsonObject{{QStringLiteral("local_id"), item.value(QStringLiteral("local_id"))},
                                      {QStringLiteral("server_id"), serverId}});
        }
        return FakeReply::envelope(QJsonObject{{QStringLiteral("synced"), synced}});
    });
    backend.route("GET", QStringLiteral("/api/rx/custom-medicines"), [b](const FakeRequest &r) {
        const auto &s = b->state<FakeMedicineState>();
        return page(r, s.customMedicines, s.serverTime);
    });
    backend.route("POST", QStringLiteral("/api/rx/medicine-usage/sync"), [b](const FakeRequest &r) {
        auto &s = b->state<FakeMedicineState>();
        for (const QJsonValue &v : r.json().value(QStringLiteral("usage_data")).toArray())
            s.usageUploads.append({r.bearerToken(), v.toObject()});
        return FakeReply::envelope(QJsonObject{});
    });
    backend.route("GET", QStringLiteral("/api/rx/medicine-usage"), [b](const FakeRequest &r) {
        const auto &s = b->state<FakeMedicineState>();
        return page(r, s.usageRows, s.serverTime);
    });
}

} // namespace orvanta::test
