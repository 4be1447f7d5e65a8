#pragma once
// Update check and installer download of the fake backend. Not installed by default: a test
// calls backend.install(registerFakeBackendUpdates).
//
// GET /api/app/version answers `answer` (a 200 JSON body) and records nothing else;
// GET /downloads/{file} serves `installer` (404 when the name differs from `installerName`).

#include "support/backend/fake_backend.h"

#include <QByteArray>
#include <QJsonObject>

namespace orvanta::test {

struct FakeUpdatesState
{
    QJsonObject answer{{QStringLiteral("success"), true}};
    QString installerName = QStringLiteral("setup.exe");
    QByteArray installer;
};

void registerFakeBackendUpdates(FakeBackend &backend);

// A release answer offering `version`/`build` at `<origin>/downloads/setup.exe`.
QJsonObject fakeReleaseAnswer(const FakeBackend &backend, const QString &version, int build);

} // namespace orvanta::test
