// New-prescription links: checking, pending until a handler exists, the launch link and
// links handed over by a second launch through the running instance.
#include "services/deep_link/deep_link_service.h"
#include "services/deep_link/deep_link_source.h"
#include "services/deep_link/single_instance.h"
#include "support/test_support.h"

#include <QCoreApplication>
#include <QThread>
#include <QFile>
#include <gtest/gtest.h>

using namespace orvanta;

namespace {

TEST(DeepLinkService, AcceptsOnlyNewPrescriptionLinksOfItsScheme)
{
    struct Case
    {
        const char *link;
        bool accepted;
    };
    const Case cases[] = {
        {"orvanta://rx/new?patient_id=P-7&name=Rahim%20Uddin", true},
        {"ORVANTA://RX/new?patient_id=P-7", true},  // scheme and host compare lower-cased
        {"orvanta://rx/New?patient_id=P-7", false},  // the action is exact
        {"orvanta://rx?patient_id=P-7", false},
        {"orvanta://other/new?patient_id=P-7", false},
        {"https://rx/new?patient_id=P-7", false},
        {"orvanta://rx/new?name=", true},
    };
    for (const Case &c : cases) {
        DeepLinkService service;
        std::vector<DeepLinkPatientData> got;
        service.setCallback([&got](const DeepLinkPatientData &d) { got.push_back(d); });
        service.handleLink(QUrl(QString::fromLatin1(c.link)));
        EXPECT_EQ(got.size(), c.accepted ? 1u : 0u) << c.link;
    }
}

TEST(DeepLinkService, DecodesFieldsAndRefusesOverlongOnes)
{
    DeepLinkService service;
    std::vector<DeepLinkPatientData> got;
    service.setCallback([&got](const DeepLinkPatientData &d) { got.push_back(d); });
    service.handleLink(QUrl(QStringLiteral("orvanta://rx/new?patient_id=P-7&name=Rahim%20Uddin")));
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].patientId, QStringLiteral("P-7"));
    EXPECT_EQ(got[0].name, QStringLiteral("Rahim Uddin"));
    EXPECT_FALSE(got[0].phone.has_value());
    EXPECT_FALSE(got[0].appointmentId.has_value());

    service.handleLink(QUrl(QStringLiteral("orvanta://rx/new?patient_id=") + QString(65, QLatin1Char('x'))));
    service.handleLink(QUrl(QStringLiteral("orvanta://rx/new?name=") + QString(201, QLatin1Char('n'))));
    EXPECT_EQ(got.size(), 1u);
}

TEST(DeepLinkService, NewestLinkWaitsForTheHandler)
{
    DeepLinkService service;
    service.handleLink(QUrl(QStringLiteral("orvanta://rx/new?patient_id=first")));
    service.handleLink(QUrl(QStringLiteral("orvanta://rx/new?patient_id=second")));
    std::vector<DeepLinkPatientData> got;
    service.setCallback([&got](const DeepLinkPatientData &d) { got.push_back(d); });
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].patientId, QStringLiteral("second"));
    EXPECT_FALSE(service.consumePendingDeepLink().has_value());

    DeepLinkService other;
    other.handleLink(QUrl(QStringLiteral("orvanta://rx/new?phone=017")));
    EXPECT_EQ(other.consumePendingDeepLink()->phone, QStringLiteral("017"));
    EXPECT_FALSE(other.consumePendingDeepLink().has_value());
}

// A second launch on a thread of this process (it blocks); the socket is real.
bool handOverFromASecondLaunch(const SingleInstance::Options &options, const QUrl &link)
{
    bool handed = false;
    std::unique_ptr<QThread> launch(QThread::create([&] {
        SingleInstance second(options);
        handed = second.claim() == SingleInstance::Claim::running && second.handOver(link);
    }));
    launch->start();
    test::waitUntil([&] { return launch->isFinished(); });
    launch->wait();
    return handed;
}

TEST(DeepLinkSource, LaunchLinkAndLinksFromLaterLaunchesEvenBeforeStartUpListens)
{
    test::TempDir dir;
    SingleInstance::Options options;
    options.folder = dir.path();
    SingleInstance owner(options);
    ASSERT_EQ(owner.claim(), SingleInstance::Claim::owner);
    LocalSocketLinkSource source({QStringLiteral("orvanta_rx"), QStringLiteral("orvanta://rx/new?patient_id=launch")},
                                 &owner);
    // A later launch while start-up has not reached the links yet.
    EXPECT_TRUE(handOverFromASecondLaunch(options, QUrl(QStringLiteral("orvanta://rx/new?patient_id=early"))));
    test::processEvents();

    DeepLinkService service;
    std::vector<DeepLinkPatientData> got;
    service.setCallback([&got](const DeepLinkPatientData &d) { got.push_back(d); });
    service.init(&source);
    ASSERT_TRUE(test::waitUntil([&] { return got.size() == 2; }));
    EXPECT_EQ(got[0].patientId, QStringLiteral("launch"));
    EXPECT_EQ(got[1].patientId, QStringLiteral("early"));

    EXPECT_TRUE(
        handOverFromASecondLaunch(options, QUrl(QStringLiteral("orvanta://rx/new?patient_id=second&name=A%20B"))));
    ASSERT_TRUE(test::waitUntil([&] { return got.size() == 3; }));
    EXPECT_EQ(got[2].name, QStringLiteral("A B"));
}

TEST(DeepLinkSource, DesktopEntryRegistersTheScheme)
{
    test::TempDir dir;
    ASSERT_TRUE(registerSchemeHandler(dir.file(QStringLiteral("applications")), QStringLiteral("/opt/o rx/orvanta_rx")));
    QFile f(dir.file(QStringLiteral("applications/orvanta-rx.desktop")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("MimeType=x-scheme-handler/orvanta;")));
    EXPECT_TRUE(text.contains(QStringLiteral("Exec=\"/opt/o rx/orvanta_rx\" %u")));
}

} // namespace
