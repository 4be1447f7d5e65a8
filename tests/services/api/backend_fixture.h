#pragma once
// A fake backend on 127.0.0.1 with the REST client pointed at it, an in-memory keychain and
// a temporary preferences file; and a log catcher for checks that secrets stay out of logs.

#include "services/api/api_service.h"
#include "services/config/env_config.h"
#include "services/config/preferences.h"
#include "services/config/secure_key_store.h"
#include "support/backend/fake_backend.h"
#include "support/backend/fake_backend_api2.h"
#include "support/test_api.h"
#include "support/test_support.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <QMutex>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

namespace orvanta::test {

using CapturedLog = LogCapture;

// Records the request line of every request as it arrived on the socket (before any
// decoding) and answers 404; for checks of how ids are encoded into paths.
class RawRequestLineServer : public QTcpServer
{
public:
    RawRequestLineServer()
    {
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    const QByteArray head = socket->readAll();
                    lines.append(head.left(head.indexOf("\r\n")));
                    socket->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                    socket->disconnectFromHost();
                });
            }
        });
    }
    QString origin() const { return QStringLiteral("http://127.0.0.1:%1").arg(serverPort()); }
    QList<QByteArray> lines;
};

class BackendFixture : public ::testing::Test
{
protected:
    static inline const QString kToken = QStringLiteral("tok-secret-51f2a9");

    void SetUp() override
    {
        ASSERT_TRUE(backend.start());
        backend.setValidToken(kToken);
        EnvConfig::resetForTesting();
        EnvConfig::setRuntimeOverride(QStringLiteral("API_BASE_URL"), backend.origin());
        CapturedLog::clear();
    }
    void TearDown() override { EnvConfig::resetForTesting(); }
    void signIn() { run(api.saveToken(kToken)); }
    QList<FakeRequest> requestsTo(const QByteArray &method, const QString &pattern) const
    {
        QList<FakeRequest> out;
        for (const FakeRequest &r : backend.requests())
            if (r.method == method && FakeBackend::matches(pattern, r.path))
                out.append(r);
        return out;
    }

    CapturedLog log;
    TempDir dir;
    FakeBackend backend;
    std::shared_ptr<InMemoryKeyStore> keychain = std::make_shared<InMemoryKeyStore>();
    Preferences &prefs = preferencesIn(dir);
    ApiService api{{prefs, *keychain, quickApiTiming()}};
};

} // namespace orvanta::test
