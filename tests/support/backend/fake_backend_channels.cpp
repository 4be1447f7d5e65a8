#include "support/backend/fake_backend_channels.h"

namespace orvanta::test {

QString FakeChannelsState::tick()
{
    clock = clock.addSecs(1);
    return clock.toString(Qt::ISODate);
}

QJsonObject FakeChannelsState::putAppointment(QJsonObject appointment)
{
    appointment.insert(QStringLiteral("updated_at"), tick());
    appointments.insert(appointment.value(QStringLiteral("id")).toInteger(), appointment);
    return appointment;
}

void registerFakeBackendChannels(FakeBackend &backend)
{
    FakeBackend *b = &backend;

    backend.route("PUT", QStringLiteral("/api/v1/appointments/{id}"), [b](const FakeRequest &r) {
        auto &s = b->state<FakeChannelsState>();
        const qint64 id = r.params.value(QStringLiteral("id")).toLongLong();
        if (!s.appointments.contains(id))
            return FakeReply::failure(404, QStringLiteral("Appointment not found"));
        QJsonObject a = s.appointments.value(id);
        const QJsonObject body = r.json();
        for (const char *key : {"status", "payment_status"})
            if (body.contains(QLatin1String(key)))
                a.insert(QLatin1String(key), body.value(QLatin1String(key)));
        return FakeReply::envelope(s.putAppointment(a), QStringLiteral("Updated"));
    });
    backend.route("GET", QStringLiteral("/api/v1/appointments"), [b](const FakeRequest &r) {
        auto &s = b->state<FakeChannelsState>();
        const QString after = r.query.queryItemValue(QStringLiteral("updated_after"), QUrl::FullyDecoded);
        const QDateTime since = QDateTime::fromString(after, Qt::ISODateWithMs);
        QJsonArray rows;
        for (const QJsonObject &a : s.appointments)
            if (!since.isValid() || QDateTime::fromString(a.value(QStringLiteral("updated_at")).toString(), Qt::ISODate) > since)
                rows.append(a);
        return FakeReply::json(200, QJsonObject{{QStringLiteral("success"), true}, {QStringLiteral("data"), rows}});
    });

    backend.route("POST", QStringLiteral("/api/rx/templates"), [b](const FakeRequest &r) {
        auto &s = b->state<FakeChannelsState>();
        QJsonObject t = r.json();
        const qint64 id = s.nextTemplateId++;
        t.insert(QStringLiteral("id"), id);
        s.templates.insert(id, t);
        return FakeReply::envelope(QJsonObject{{QStringLiteral("id"), id}}, QStringLiteral("Created"), 201);
    });
    backend.route("PUT", QStringLiteral("/api/rx/templates/{id}"), [b](const FakeRequest &r) {
        auto &s = b->state<FakeChannelsState>();
        const qint64 id = r.params.value(QStringLiteral("id")).toLongLong();
        if (!s.templates.contains(id))
            return FakeReply::failure(404, QStringLiteral("Template not found"));
        QJsonObject t = r.json();
        t.insert(QStringLiteral("id"), id);
        s.templates.insert(id, t);
        return FakeReply::envelope(QJsonObject{{QStringLiteral("id"), id}});
    });
    backend.route("GET", QStringLiteral("/api/rx/templates"), [b](const FakeRequest &) {
        QJsonArray rows;
        for (const QJsonObject &t : b->state<FakeChannelsState>().templates)
            rows.append(t);
        return FakeReply::envelope(rows);
    });

    backend.route("POST", QStringLiteral("/api/rx/advice"), [b](const FakeRequest &r) {
        b->state<FakeChannelsState>().advice.append(r.json().value(QStringLiteral("advice")).toString());
        return FakeReply::envelope(QJsonObject{}, QStringLiteral("Created"), 201);
    });
    backend.route("GET", QStringLiteral("/api/rx/advice"), [b](const FakeRequest &) {
        const auto &s = b->state<FakeChannelsState>();
        return FakeReply::envelope(s.adviceDownload.value_or(QJsonArray::fromStringList(s.advice)));
    });

    const QString tabOrder = QStringLiteral("/api/v1/user/preferences/tab-order");
    backend.route("POST", tabOrder, [b](const FakeRequest &r) {
        auto &s = b->state<FakeChannelsState>();
        const QJsonObject lists = r.json().value(QStringLiteral("preferences")).toObject();
        for (auto it = lists.begin(); it != lists.end(); ++it)
            s.tabOrders.insert(it.key(), it.value());
        return FakeReply::envelope(QJsonObject{});
    });
    backend.route("GET", tabOrder, [b](const FakeRequest &) { return FakeReply::envelope(b->state<FakeChannelsState>().tabOrders); });
}

} // namespace orvanta::test
