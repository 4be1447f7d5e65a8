#include "support/backend/fake_backend_api2.h"

namespace orvanta::test {

namespace {

FakeReply linkError(int status, const char *code)
{
    return FakeReply::json(status, QJsonObject{{QStringLiteral("success"), false},
                                               {QStringLiteral("error_code"), QLatin1String(code)},
                                               {QStringLiteral("message"), QLatin1String(code)}});
}

QJsonObject linkedData(const QStringList &numbers)
{
    return QJsonObject{{QStringLiteral("linked_rx_numbers"), QJsonArray::fromStringList(numbers)}};
}

} // namespace

void registerFakeBackendLinks(FakeBackend &backend)
{
    FakeBackend *b = &backend;
    const QString links = QStringLiteral("/api/v1/appointments/{id}/prescriptions");
    backend.route("GET", links, [b](const FakeRequest &r) {
        auto &s = b->state<FakeLinksState>();
        const int id = r.params.value(QStringLiteral("id")).toInt();
        if (!s.appointments.contains(id))
            return linkError(404, "APPOINTMENT_NOT_FOUND");
        QJsonArray rows;
        for (const QString &n : s.links.value(id))
            rows.append(QJsonObject{{QStringLiteral("rx_number"), n}});
        return FakeReply::envelope(rows);
    });
    backend.route("GET", links + QStringLiteral("/validate/{rx}"), [b](const FakeRequest &r) {
        auto &s = b->state<FakeLinksState>();
        const int id = r.params.value(QStringLiteral("id")).toInt();
        const QString rx = decodedParam(r, QStringLiteral("rx"));
        if (!s.appointments.contains(id))
            return linkError(404, "APPOINTMENT_NOT_FOUND");
        if (!s.rxPreviews.contains(rx))
            return linkError(404, "PRESCRIPTION_NOT_FOUND");
        QJsonObject preview = s.rxPreviews.value(rx);
        preview.insert(QStringLiteral("already_linked"), s.links.value(id).contains(rx));
        return FakeReply::envelope(preview);
    });
    backend.route("POST", links, [b](const FakeRequest &r) {
        auto &s = b->state<FakeLinksState>();
        const int id = r.params.value(QStringLiteral("id")).toInt();
        const QString rx = r.json().value(QStringLiteral("rx_number")).toString();
        if (!s.appointments.contains(id))
            return linkError(404, "APPOINTMENT_NOT_FOUND");
        if (!s.rxPreviews.contains(rx))
            return linkError(404, "PRESCRIPTION_NOT_FOUND");
        QStringList &linked = s.links[id];
        if (linked.contains(rx))
            return linkError(409, "ALREADY_LINKED");
        if (linked.size() >= s.limit)
            return linkError(422, "LINK_LIMIT_REACHED");
        linked.append(rx);
        return FakeReply::envelope(linkedData(linked), QStringLiteral("Linked"), 201);
    });
    backend.route("DELETE", links + QStringLiteral("/{rx}"), [b](const FakeRequest &r) {
        auto &s = b->state<FakeLinksState>();
        const int id = r.params.value(QStringLiteral("id")).toInt();
        const QString rx = decodedParam(r, QStringLiteral("rx"));
        if (!s.appointments.contains(id))
            return linkError(404, "APPOINTMENT_NOT_FOUND");
        if (!s.links[id].removeOne(rx))
            return linkError(404, "NOT_LINKED");
        return FakeReply::envelope(linkedData(s.links.value(id)));
    });

    backend.route("GET", QStringLiteral("/api/rx/patients"), [b](const FakeRequest &r) {
        auto &s = b->state<FakeLinksState>();
        const QString search = r.query.queryItemValue(QStringLiteral("search"), QUrl::FullyDecoded);
        QJsonArray rows;
        const QString id = s.rxToPatient.value(search);
        if (!id.isEmpty()) {
            QJsonObject row = s.patients.value(id);
            row.remove(QStringLiteral("prescriptions"));
            rows.append(row);
        }
        // The paged form: the rows sit in "data"."data".
        return FakeReply::envelope(QJsonObject{{QStringLiteral("data"), rows}, {QStringLiteral("total"), rows.size()}});
    });
    backend.route("GET", QStringLiteral("/api/rx/patients/{id}"), [b](const FakeRequest &r) {
        auto &s = b->state<FakeLinksState>();
        const QString id = decodedParam(r, QStringLiteral("id"));
        if (!s.patients.contains(id))
            return FakeReply::failure(404, QStringLiteral("Patient not found"));
        return FakeReply::envelope(s.patients.value(id));
    });
}

} // namespace orvanta::test
