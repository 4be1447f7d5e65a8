#pragma once
// The appointment, template, advice and tab-order endpoints of the fake backend. Not in the
// default area list: a test installs them with backend.install(registerFakeBackendChannels).
//
// - Appointments under /api/v1/appointments: PUT /{id} takes "status" and "payment_status"
//   of a known appointment (404 for an unknown id) and stamps it; GET answers {"data": [...]}
//   with the appointments updated after the "updated_after" query, all without it.
// - Templates under /api/rx/templates: POST stores a new one and answers 201 with its
//   numeric id in "data"; PUT /{id} replaces a known one (404 otherwise); GET lists them.
// - Advice under /api/rx/advice: POST {"advice"} appends the text; GET answers
//   {"data": adviceDownload} when set, else {"data": [stored texts]}.
// - Tab order at /api/v1/user/preferences/tab-order: POST merges "preferences" into the
//   stored lists; GET answers {"success": true, "data": lists}.

#include "support/backend/fake_backend.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QStringList>

#include <optional>

namespace orvanta::test {

struct FakeChannelsState
{
    QMap<qint64, QJsonObject> appointments;
    QMap<qint64, QJsonObject> templates;
    qint64 nextTemplateId = 701;
    QStringList advice;
    std::optional<QJsonValue> adviceDownload;
    QJsonObject tabOrders;
    // Moves on one second per write, so "updated_at" orders writes strictly.
    QDateTime clock = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch(), Qt::UTC);

    // Stores an appointment as the backend holds it, stamped now; returns it.
    QJsonObject putAppointment(QJsonObject appointment);
    QString tick();
};

void registerFakeBackendChannels(FakeBackend &backend);

} // namespace orvanta::test
