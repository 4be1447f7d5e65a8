#include "services/api/reply_guard.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

using namespace orvanta;
using orvanta::test::waitUntil;

namespace {

// Accepts connections and never answers, so a reply stays unfinished.
class SilentServer : public QTcpServer
{
public:
    SilentServer()
    {
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = nextPendingConnection()) {
                sockets.append(s);
                connect(s, &QTcpSocket::readyRead, s, [this] { ++requests; });
                connect(s, &QTcpSocket::disconnected, s, [this] { ++closed; });
            }
        });
    }
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/slow").arg(serverPort())); }
    QList<QTcpSocket *> sockets;
    int requests = 0;
    int closed = 0;
};

} // namespace

TEST(ReplyGuard, AbortsOnTheWireAndDeletesLater)
{
    SilentServer server;
    QNetworkAccessManager client;
    QPointer<QNetworkReply> reply = client.get(QNetworkRequest(server.url()));
    ASSERT_TRUE(waitUntil([&] { return server.requests > 0; }));
    {
        ReplyGuard guard(reply);
    }
    ASSERT_TRUE(reply); // not deleted inside the guard
    EXPECT_TRUE(reply->isFinished());
    EXPECT_EQ(reply->error(), QNetworkReply::OperationCanceledError);
    // The abort reaches the server: the connection closes.
    EXPECT_TRUE(waitUntil([&] { return server.closed > 0; }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(reply.isNull());
}

TEST(ReplyGuard, ReleasedOrMovedReplyIsLeftToItsNewOwner)
{
    SilentServer server;
    QNetworkAccessManager client;
    QPointer<QNetworkReply> reply = client.get(QNetworkRequest(server.url()));
    {
        ReplyGuard first(reply);
        ReplyGuard second(std::move(first));
        EXPECT_EQ(first.get(), nullptr);
        EXPECT_EQ(second.release(), reply.data());
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(reply);
    EXPECT_FALSE(reply->isFinished());
    reply->abort();
    delete reply.data();
    ReplyGuard empty(nullptr); // allowed, does nothing
}
