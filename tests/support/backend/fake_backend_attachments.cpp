#include "support/backend/fake_backend_api2.h"

namespace orvanta::test {

void registerFakeBackendAttachments(FakeBackend &backend)
{
    FakeBackend *b = &backend;
    backend.route("GET", QStringLiteral("/api/rx/prescriptions/{ref}"), [b](const FakeRequest &r) {
        const auto &s = b->state<FakeAttachmentsState>();
        const QString ref = decodedParam(r, QStringLiteral("ref"));
        if (!s.references.contains(ref))
            return FakeReply::failure(404, QStringLiteral("Prescription not found"));
        return FakeReply::envelope(QJsonObject{{QStringLiteral("id"), 901}, {QStringLiteral("uuid"), s.references.value(ref)}});
    });
    backend.route("GET", QStringLiteral("/api/rx/prescriptions/{uuid}/investigations/results"), [b](const FakeRequest &r) {
        const auto &s = b->state<FakeAttachmentsState>();
        const QString uuid = decodedParam(r, QStringLiteral("uuid"));
        if (!s.results.contains(uuid))
            return FakeReply::failure(404, QStringLiteral("Prescription not found"));
        return FakeReply::envelope(QJsonObject{{QStringLiteral("investigations"), s.results.value(uuid)}});
    });
    backend.route("GET", QStringLiteral("/api/rx/attachments/{id}/file"), [b](const FakeRequest &r) {
        const auto &s = b->state<FakeAttachmentsState>();
        const QString id = decodedParam(r, QStringLiteral("id"));
        if (!s.files.contains(id))
            return FakeReply::failure(404, QStringLiteral("Attachment not found"));
        FakeReply reply;
        reply.body = s.files.value(id);
        reply.contentType = "image/png";
        return reply;
    });
    backend.route("GET", QStringLiteral("/api/rx/patients/{id}/attachments"), [b](const FakeRequest &r) {
        const auto &s = b->state<FakeAttachmentsState>();
        const QString id = decodedParam(r, QStringLiteral("id"));
        return FakeReply::envelope(QJsonObject{{QStringLiteral("attachments"), s.patientFiles.value(id)}});
    });
}

} // namespace orvanta::test
