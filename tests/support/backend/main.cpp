// orvanta_test_backend: the local stand-in for the maker's backend as a program of its own, for
// trying the application without the real servers. Everything lives in memory and is gone
// when it stops.
//
//   orvanta_test_backend [port]          (or --port <port>; default 8787)
//
// It listens on 127.0.0.1 only, prints the address and the settings that point the
// application at it (the change-notification socket's among them), and serves a demo doctor
// account ("demo@orvanta.test", "demo-password"). POST /api/test/broadcast pushes a change
// notice to a doctor's channel, so that a running program shows a live update.

#include "services/config/env_config.h"
#include "support/backend/fake_backend.h"
#include "support/backend/fake_backend_api2.h"
#include "support/backend/fake_backend_channels.h"
#include "support/backend/fake_backend_drug_source.h"
#include "support/backend/fake_backend_managed_ai.h"
#include "support/backend/fake_backend_medicine.h"
#include "support/backend/fake_backend_rx_header.h"
#include "support/backend/fake_backend_sessions.h"
#include "support/backend/fake_backend_sync.h"
#include "support/backend/fake_backend_updates.h"
#include "support/backend/fake_pusher_server.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QHostAddress>
#include <QJsonDocument>
#include <QUrlQuery>
#include <QTextStream>
#include <QUuid>

#include <cstdio>

using namespace orvanta::test;

namespace {

constexpr quint16 kDefaultPort = 8787;

QJsonObject demoDoctor()
{
    return QJsonObject{{QStringLiteral("id"), 1},
                       {QStringLiteral("name"), QStringLiteral("Dr. Demo")},
                       {QStringLiteral("email"), QStringLiteral("demo@orvanta.test")},
                       {QStringLiteral("username"), QStringLiteral("drdemo")},
                       {QStringLiteral("role"), QStringLiteral("doctor")},
                       {QStringLiteral("is_staff"), false},
                       {QStringLiteral("is_active"), true},
                       {QStringLiteral("phone"), QStringLiteral("+8801700000000")},
                       {QStringLiteral("registration_number"), QStringLiteral("DEMO-0001")},
                       {QStringLiteral("specialization"), QStringLiteral("Medicine")},
                       {QStringLiteral("qualification"), QStringLiteral("MBBS")}};
}

// POST /api/test/broadcast, JSON or form: "doctor_id" (the demo doctor's by default),
// "event" ("patients.dirty" by default), "reason" (optional). Answers how many connections the
// notice reached.
void registerBroadcastRoute(FakeBackend &backend, FakePusherServer &pusher, int defaultDoctor)
{
    backend.route(
        "POST", QStringLiteral("/api/test/broadcast"),
        [&pusher, defaultDoctor](const FakeRequest &r) {
            QJsonObject body = r.json();
            if (body.isEmpty()) {
                const QUrlQuery form(QString::fromUtf8(r.body));
                for (const auto &[key, value] : form.queryItems(QUrl::FullyDecoded))
                    body.insert(key, value);
            }
            const int doctor = body.contains(QStringLiteral("doctor_id"))
                ? body.value(QStringLiteral("doctor_id")).toVariant().toInt()
                : defaultDoctor;
            QString event = body.value(QStringLiteral("event")).toString();
            if (event.isEmpty())
                event = QStringLiteral("patients.dirty");
            QJsonObject data;
            if (body.contains(QStringLiteral("reason")))
                data.insert(QStringLiteral("reason"), body.value(QStringLiteral("reason")).toString());
            const int reached = pusher.push(QStringLiteral("private-doctor.%1").arg(doctor), QLatin1Char('.') + event,
                                            QString::fromUtf8(QJsonDocument(data).toJson(QJsonDocument::Compact)));
            return FakeReply::json(
                200, QJsonObject{{QStringLiteral("success"), true}, {QStringLiteral("reached"), reached}});
        },
        false);
}

std::optional<quint16> portFrom(const QString &text)
{
    bool ok = false;
    const uint port = text.toUInt(&ok);
    if (!ok || port == 0 || port > 65535)
        return std::nullopt;
    return quint16(port);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("orvanta_test_backend"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Local test backend for Orvanta RX (127.0.0.1 only, in memory)."));
    parser.addHelpOption();
    const QCommandLineOption portOption({QStringLiteral("p"), QStringLiteral("port")},
                                        QStringLiteral("Port to listen on (default 8787)."), QStringLiteral("port"));
    parser.addOption(portOption);
    parser.addPositionalArgument(QStringLiteral("port"), QStringLiteral("Port to listen on (default 8787)."),
                                 QStringLiteral("[port]"));
    parser.process(app);

    QTextStream out(stdout);
    QTextStream err(stderr);
    QString portText = parser.value(portOption);
    if (portText.isEmpty() && !parser.positionalArguments().isEmpty())
        portText = parser.positionalArguments().first();
    quint16 port = kDefaultPort;
    if (!portText.isEmpty()) {
        const std::optional<quint16> given = portFrom(portText);
        if (!given) {
            err << "orvanta_test_backend: not a port: " << portText << Qt::endl;
            return 2;
        }
        port = *given;
    }

    FakeBackend backend;
    // A fresh token per run: a token from an earlier run must not sign anyone in.
    backend.setValidToken(QStringLiteral("demo-") + QUuid::createUuid().toString(QUuid::Id128));
    backend.install(registerFakeBackendAuth);  // with sessions, device-code and QR sign-in
    backend.install(registerFakeBackendLinks);
    backend.install(registerFakeBackendAttachments);
    backend.install(registerFakeBackendPatients);
    backend.install(registerFakeBackendPrescriptions);
    backend.install(registerFakeBackendChannels); // appointments, templates, advice, tab order
    backend.install(registerFakeBackendUpdates);
    backend.install(registerFakeBackendMedicine);
    backend.install(registerFakeBackendBroadcasting);
    backend.install(registerFakeBackendRxHeader);
    backend.install(registerFakeBackendDrugSource);
    backend.install(registerFakeBackendManagedAi);

    FakeAuthState &auth = backend.state<FakeAuthState>();
    auth.login = QStringLiteral("demo@orvanta.test");
    auth.password = QStringLiteral("demo-password");
    auth.user = demoDoctor();

    // The change-notification socket, under the application's default key.
    FakeBroadcastingState &broadcasting = backend.state<FakeBroadcastingState>();
    broadcasting.appKey = QString::fromLatin1(orvanta::EnvConfig::kDefaultReverbAppKey);
    broadcasting.appSecret = QStringLiteral("demo-secret-") + QUuid::createUuid().toString(QUuid::Id128);
    broadcasting.userId = auth.user.value(QStringLiteral("id")).toInt();
    FakePusherServer pusher(broadcasting.appKey, broadcasting.appSecret);
    const bool pusherUp = pusher.start();
    registerBroadcastRoute(backend, pusher, broadcasting.userId);

    if (backend.listen(QHostAddress::LocalHost, port) == 0) {
        err << "orvanta_test_backend: cannot listen on 127.0.0.1:" << port << Qt::endl;
        return 1;
    }
    const QString origin = QStringLiteral("http://127.0.0.1:%1").arg(port);

    out << "Orvanta test backend listening on " << origin << Qt::endl;
    out << "  demo account: demo@orvanta.test / demo-password (Dr. Demo)" << Qt::endl;
    out << "  browser sign-in: open the page the application shows and press Approve" << Qt::endl;
    out << "  QR sign-in: POST " << origin << "/api/test/qr/confirm confirms the newest QR code" << Qt::endl;
    if (pusherUp)
        out << "  live update: POST " << origin
            << "/api/test/broadcast (optional doctor_id, event, reason) notifies the signed-in doctor" << Qt::endl;
    // The settings come last, ending with REVERB_SCHEME (or the note that the socket did not
    // start): scripts/run reads them once that line appears.
    out << "  settings for the application (.env or overrides):" << Qt::endl;
    out << "    QR_LOGIN_ORIGIN=" << origin << Qt::endl;
    if (pusherUp) {
        out << "    API_BASE_URL=" << origin << Qt::endl;
        out << "    ENABLE_SYNC_POKE=true" << Qt::endl;
        out << "    REVERB_APP_KEY=" << broadcasting.appKey << Qt::endl;
        out << "    REVERB_HOST=127.0.0.1" << Qt::endl;
        out << "    REVERB_PORT=" << pusher.port() << Qt::endl;
        out << "    REVERB_SCHEME=http" << Qt::endl;
    } else {
        out << "    API_BASE_URL=" << origin << Qt::endl;
        out << "  (change-notification socket not started)" << Qt::endl;
    }
    return app.exec();
}
