#include "support/backend/fake_backend_updates.h"

namespace orvanta::test {

void registerFakeBackendUpdates(FakeBackend &backend)
{
    FakeBackend *b = &backend;
    backend.route(
        "GET", QStringLiteral("/api/app/version"),
        [b](const FakeRequest &) { return FakeReply::json(200, b->state<FakeUpdatesState>().answer); }, false);
    backend.route(
        "GET", QStringLiteral("/downloads/{file}"),
        [b](const FakeRequest &r) {
            const auto &s = b->state<FakeUpdatesState>();
            if (r.params.value(QStringLiteral("file")) != s.installerName)
                return FakeReply::failure(404, QStringLiteral("Not found"));
            FakeReply reply;
            reply.status = 200;
            reply.body = s.installer;
            reply.contentType = "application/octet-stream";
            return reply;
        },
        false);
}

QJsonObject fakeReleaseAnswer(const FakeBackend &backend, const QString &version, int build)
{
    return QJsonObject{{QStringLiteral("success"), true},
                       {QStringLiteral("version"), version},
                       {QStringLiteral("build_number"), build},
                       {QStringLiteral("download_url"), QString(backend.origin() + QStringLiteral("/downloads/setup.exe"))},
                       {QStringLiteral("file_size"), QStringLiteral("85 MB")},
                       {QStringLiteral("release_notes"), QStringLiteral("Faster sync.\nBangla print fixes.")}};
}

} // namespace orvanta::test
