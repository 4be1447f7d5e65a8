#include "support/backend/fake_backend_rx_header.h"

namespace orvanta::test {

void registerFakeBackendRxHeader(FakeBackend &backend)
{
    FakeBackend *b = &backend;
    const QString path = QStringLiteral("/api/rx/settings/header");
    backend.route("GET", path, [b](const FakeRequest &) {
        const auto &header = b->state<FakeRxHeaderState>().header;
        return FakeReply::envelope(header ? QJsonValue(*header) : QJsonValue(QJsonValue::Null));
    });
    backend.route("PUT", path, [b](const FakeRequest &r) {
        auto &s = b->state<FakeRxHeaderState>();
        const QJsonObject body = r.json();
        if (body.isEmpty())
            return FakeReply::failure(422, QStringLiteral("The header is required."));
        s.header = body;
        return FakeReply::envelope(s.putAnswerData.value_or(QJsonValue(body)), QStringLiteral("Header saved"));
    });
}

} // namespace orvanta::test
