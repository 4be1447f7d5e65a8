#include "support/backend/fake_backend_drug_source.h"

namespace orvanta::test {

void registerFakeBackendDrugSource(FakeBackend &backend)
{
    FakeBackend *b = &backend;
    backend.route(
        "GET", QStringLiteral("/drug-source/monograph"),
        [b](const FakeRequest &r) {
            auto &s = b->state<FakeDrugSourceState>();
            const QString name = r.query.queryItemValue(QStringLiteral("name"), QUrl::FullyDecoded);
            s.askedNames.append(name);
            const auto it = s.monographs.constFind(name.toLower());
            if (it == s.monographs.constEnd())
                return FakeReply::json(404, QJsonObject{{QStringLiteral("found"), false}});
            return FakeReply::json(200, QJsonObject{{QStringLiteral("monograph"), *it}});
        },
        false);
}

} // namespace orvanta::test
