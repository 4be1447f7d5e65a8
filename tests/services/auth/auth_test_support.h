#pragma once
// Shared by the sign-in flow tests: the fake backend with its sign-in areas, and a wait on
// the event loop for something the flows report through callbacks or signals.

#include "services/api/backend_fixture.h"
#include "support/backend/fake_backend_sessions.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <QJsonDocument>
#include <QJsonObject>

#include <functional>
#include <ostream>

namespace orvanta::test {

// For failure messages: the compact JSON text.
inline std::string jsonText(const QJsonObject &o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString();
}

// Runs the event loop until `done` holds or `ms` pass; whether it held.
inline bool waitFor(const std::function<bool()> &done, int ms = 5000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
    return true;
}

// Runs the event loop for `ms`.
inline void spin(int ms)
{
    waitFor([] { return false; }, ms);
}

class AuthFlowFixture : public BackendFixture
{
protected:
    void SetUp() override
    {
        BackendFixture::SetUp();
        backend.install(registerFakeBackendAuth);
    }
    FakeAuthState &auth() { return backend.state<FakeAuthState>(); }
    FakeSessionsState &sessions() { return backend.state<FakeSessionsState>(); }
};

} // namespace orvanta::test
