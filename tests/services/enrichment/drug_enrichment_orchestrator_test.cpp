// Quick enrich of one drug from the drug source on the local test backend: the name arrives as
// typed, a good answer is stored and found by the catalogue, a bad or oversized one stores
// nothing and says why.
#include "services/enrichment/drug_enrichment_orchestrator.h"

#include "services/api/http_client_factory.h"
#include "support/backend/fake_backend_drug_source.h"
#include "support/medicine_catalogue_fixture.h"

#include <QNetworkAccessManager>
#include <gtest/gtest.h>

namespace orvanta::test {
namespace {

QJsonObject monograph(QString brand, QString generic, int completeness = 80)
{
    return {{"brand_name", brand},   {"generic_name", generic}, {"dosage_form", "Tablet"},
            {"strength", "250 mg"}, {"manufacturer", "Acme"},  {"completeness", completeness}};
}

class DrugEnrichmentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        HttpClientFactory::configureHttpClient(&http);
        ASSERT_TRUE(backend.start());
        backend.install(registerFakeBackendDrugSource);
        catalogue.write(MedicineCatalogueFixture::smallRows());
        run(catalogue.catalogue->loadDatabase());
    }
    FakeDrugSourceState &source() { return backend.state<FakeDrugSourceState>(); }
    DrugEnrichmentSweepReport enrich(const QString &name) { return run(orchestrator.enrichSingleDrug(name)); }
    int enrichedRows() { return run(catalogue.opener->open<MedicineData>("enriched_medicine_db"))->length(); }

    TempDir dir;
    FakeBackend backend;
    MedicineCatalogueFixture catalogue{dir.path()};
    QNetworkAccessManager http;
    DrugEnrichmentOrchestrator orchestrator{{http, *catalogue.opener, *catalogue.catalogue,
                                             [this]() -> QString { return backend.origin() + "/drug-source"; },
                                             std::chrono::seconds(5)}};
};

TEST_F(DrugEnrichmentTest, TheNameArrivesAsTypedAsOneQueryValue)
{
    const QStringList names{"a&b=c", "x#y", "co/amoxiclav", "প্যারাসিটামল + ক্যাফেইন", "50%"};
    for (const QString &name : names)
        EXPECT_EQ(enrich(" " + name + " ").failed, 1);
    EXPECT_EQ(source().askedNames, names);
}

TEST_F(DrugEnrichmentTest, AGoodAnswerIsStoredAndTheCatalogueFindsIt)
{
    source().monographs.insert("zimax", monograph("Zimax", "Azithromycin"));
    source().monographs.insert("rare", monograph("Rarex", "Rareine", 30));
    EXPECT_TRUE(catalogue.catalogue->searchUnified("zimax").empty());
    const auto report = enrich("Zimax");
    EXPECT_TRUE(report.ran);
    EXPECT_EQ(report.completed, 1);
    const auto rows = catalogue.catalogue->searchUnified("zimax");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].genericName, "Azithromycin");
    EXPECT_EQ(enrich("rare").partial, 1);
    EXPECT_EQ(enrich("unknown").failed, 1);
}

TEST_F(DrugEnrichmentTest, BadAnswersStoreNothingAndSayWhy)
{
    QJsonObject noGeneric = monograph("Zimax", "");
    QJsonObject tooLong = monograph(QString(300, u'Z'), "Azithromycin");
    QJsonObject control = monograph("Zi\u0007max", "Azithromycin");
    QJsonObject wrongType = monograph("Zimax", "Azithromycin");
    wrongType.insert("strength", 250);
    for (const QJsonObject &m : {noGeneric, tooLong, control, wrongType}) {
        source().monographs.insert("zimax", m);
        const auto report = enrich("zimax");
        EXPECT_EQ(report.failed, 1);
        EXPECT_TRUE(report.problem.has_value());
    }
    backend.failNext("GET", "/drug-source/monograph", FakeFailure::malformed());
    EXPECT_TRUE(enrich("zimax").problem.has_value());
    source().monographs.insert("zimax", monograph("Zimax", "Azithromycin " + QString(70000, u'x')));
    EXPECT_TRUE(enrich("zimax").problem.has_value());
    backend.failNext("GET", "/drug-source/monograph", FakeFailure::withStatus(500));
    EXPECT_EQ(enrich("zimax").failed, 1);
    EXPECT_EQ(enrichedRows(), 0);
    EXPECT_TRUE(catalogue.catalogue->searchUnified("zimax").empty());
}

} // namespace
} // namespace orvanta::test
