// Attachment and investigation-result reads against the fake backend, and the merging of
// results into a patient's earlier investigations.
#include "backend_fixture.h"

#include "services/api/rx_attachment_service.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace orvanta;
using namespace orvanta::test;

namespace {

const QString kUuid = QStringLiteral("0f8e4c1a-2b3d-4e5f-8a9b-0c1d2e3f4a5b");
const QString kResults = QStringLiteral("/api/rx/prescriptions/{uuid}/investigations/results");

QJsonObject file(int id, const QString &investigation = {}, std::optional<int> section = std::nullopt)
{
    QJsonObject a{{QStringLiteral("id"), id}};
    if (!investigation.isEmpty())
        a.insert(QStringLiteral("investigation_name"), investigation);
    if (section)
        a.insert(QStringLiteral("section_index"), *section);
    return a;
}

QJsonObject ocrFile(int id, const QJsonObject &report)
{
    QJsonObject a{{QStringLiteral("id"), id}};
    a.insert(QStringLiteral("result_value"), QString::fromUtf8(QJsonDocument(report).toJson(QJsonDocument::Compact)));
    return a;
}

QJsonObject entry(const QString &name, QJsonArray attachments = {})
{
    QJsonObject e{{QStringLiteral("name"), name}};
    if (!attachments.isEmpty())
        e.insert(QStringLiteral("attachments"), attachments);
    return e;
}

QStringList idsOf(const QJsonObject &e)
{
    QStringList ids;
    for (const QJsonValue &a : e.value(QStringLiteral("attachments")).toArray())
        ids.append(QString::number(a.toObject().value(QStringLiteral("id")).toInt()));
    return ids;
}

class RxAttachmentServiceTest : public BackendFixture
{
protected:
    void SetUp() override
    {
        BackendFixture::SetUp();
        backend.install(registerFakeBackendAttachments);
        auto &s = backend.state<FakeAttachmentsState>();
        s.references.insert(QStringLiteral("123456789"), kUuid);
        s.results.insert(kUuid, QJsonArray{QJsonObject{{QStringLiteral("name"), QStringLiteral("CBC")},
                                                       {QStringLiteral("value"), QStringLiteral("normal")},
                                                       {QStringLiteral("attachments"), QJsonArray{file(31)}}}});
        s.files.insert(QStringLiteral("31"), QByteArray("\x89PNG\r\n\x1a\n-bytes", 14));
        s.patientFiles.insert(QStringLiteral("501"), QJsonArray{file(31, QStringLiteral("CBC")), file(32)});
        signIn();
    }
    RxAttachmentService service{{api}};
};

TEST_F(RxAttachmentServiceTest, ResolvesReferencesAndReadsResults)
{
    EXPECT_EQ(run(service.resolveFullUuid(kUuid.toUpper())), std::optional<QString>(kUuid.toUpper()));
    EXPECT_FALSE(run(service.resolveFullUuid(QStringLiteral("   "))).has_value());
    EXPECT_TRUE(backend.requests().isEmpty());

    EXPECT_EQ(run(service.resolveFullUuid(QStringLiteral(" 123456789 "))), std::optional<QString>(kUuid));
    EXPECT_FALSE(run(service.resolveFullUuid(QStringLiteral("999"))).has_value());

    const auto results = run(service.fetchInvestigationResults(QStringLiteral("123456789")));
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(results[0].value("name").toString(), QStringLiteral("CBC"));
    const auto sent = requestsTo("GET", kResults);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].header("authorization"), "Bearer " + kToken.toUtf8());
    EXPECT_EQ(sent[0].header("accept"), "application/json");

    // Failures end in an empty list.
    EXPECT_TRUE(run(service.fetchInvestigationResults(QStringLiteral("999"))).isEmpty());
    for (const FakeFailure &f :
         {FakeFailure::withStatus(500), FakeFailure::malformed(),
          FakeFailure::withStatus(200, R"({"success":true,"data":{"investigations":[{"name":"CBC"},7]}})")}) {
        backend.failNext("GET", kResults, f);
        EXPECT_TRUE(run(service.fetchInvestigationResults(kUuid)).isEmpty());
    }
    EXPECT_FALSE(CapturedLog::text().contains(kToken));
}

TEST_F(RxAttachmentServiceTest, FilesAndPatientLists)
{
    const auto bytes = run(service.fetchAttachmentBytes(QStringLiteral("31")));
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(*bytes, QByteArray("\x89PNG\r\n\x1a\n-bytes", 14));
    EXPECT_EQ(requestsTo("GET", QStringLiteral("/api/rx/attachments/{id}/file")).first().header("accept"), "image/*");
    EXPECT_FALSE(run(service.fetchAttachmentBytes(QStringLiteral("77"))).has_value());

    const auto files = run(service.fetchPatientAllAttachments(QStringLiteral(" 501 ")));
    ASSERT_EQ(files.size(), 2);
    EXPECT_EQ(files[0].value("investigation_name").toString(), QStringLiteral("CBC"));
    backend.failNext("GET", QStringLiteral("/api/rx/patients/{id}/attachments"), FakeFailure::withStatus(500));
    EXPECT_TRUE(run(service.fetchPatientAllAttachments(QStringLiteral("501"))).isEmpty());

    // Local ids, unusable ids and a missing token send nothing.
    backend.clearRequests();
    EXPECT_TRUE(run(service.fetchPatientAllAttachments(QStringLiteral("local-7"))).isEmpty());
    for (const QString &bad : {QString(), QStringLiteral("."), QStringLiteral(".."), QStringLiteral("3\x01")})
        EXPECT_FALSE(run(service.fetchAttachmentBytes(bad)).has_value());
    run(api.clearToken());
    EXPECT_FALSE(run(service.fetchAttachmentBytes(QStringLiteral("31"))).has_value());
    EXPECT_FALSE(run(service.resolveFullUuid(QStringLiteral("123456789"))).has_value());
    EXPECT_TRUE(backend.requests().isEmpty());
}

TEST_F(RxAttachmentServiceTest, IdsStayOneEncodedPathSegment)
{
    RawRequestLineServer raw;
    EnvConfig::setRuntimeOverride(QStringLiteral("API_BASE_URL"), raw.origin());
    run(service.fetchAttachmentBytes(QStringLiteral("../../etc/passwd")));
    run(service.resolveFullUuid(QStringLiteral("12/3?x=1")));
    ASSERT_EQ(raw.lines.size(), 2);
    EXPECT_EQ(raw.lines[0], "GET /api/rx/attachments/..%2F..%2Fetc%2Fpasswd/file HTTP/1.1");
    EXPECT_EQ(raw.lines[1], "GET /api/rx/prescriptions/12%2F3%3Fx%3D1 HTTP/1.1");
}

TEST_F(RxAttachmentServiceTest, EnrichesEarlierInvestigationsFromTheServer)
{
    const QList<QJsonObject> entries{entry(QStringLiteral("CBC")), entry(QStringLiteral("RBS"))};
    const auto enriched = run(service.enrichPreviousInvestigations(QStringLiteral("123456789"), entries));
    ASSERT_EQ(enriched.size(), 2);
    EXPECT_EQ(idsOf(enriched[0]), QStringList{"31"});
    EXPECT_EQ(enriched[0].value("value").toString(), QStringLiteral("normal"));
    EXPECT_TRUE(idsOf(enriched[1]).isEmpty());

    // No results: the caller's list comes back as it was.
    EXPECT_EQ(run(service.enrichPreviousInvestigations(QStringLiteral("999"), entries)), entries);
}

TEST(RxAttachmentMerge, ValuesFromItems)
{
    const QJsonArray items{QJsonObject{{"label", "Hb (g/dL)"}, {"value", 13.5}},
                           QJsonObject{{"name", "WBC"}, {"value", 7000}},
                           QJsonObject{{"label", "ESR"}, {"value", "NULL"}},
                           QJsonObject{{"label", "  "}, {"value", 1}},
                           QJsonObject{{"label", "Platelets"}},
                           QJsonObject{{"label", "--"}, {"value", "x"}},
                           QJsonValue(5)};
    EXPECT_EQ(RxAttachmentService::valuesFromItems(items),
              (QJsonObject{{"hb_g_dl", 13.5}, {"wbc", 7000}, {"value", "x"}}));
}

TEST(RxAttachmentMerge, MergeKeepsOneCopyPerFileAndFillsBlanks)
{
    QJsonObject e = entry(QStringLiteral("CBC"), QJsonArray{file(1, {}, 0), QJsonObject{{"name", "no id"}}});
    e.insert("value", "  ");
    e.insert("values", QJsonObject{});
    const QJsonObject r{{"name", "CBC"},
                        {"value", "done"},
                        {"note", "fasting"},
                        {"attachments", QJsonArray{file(1, {}, 0), file(1, {}, 1), file(2)}},
                        {"items", QJsonArray{QJsonObject{{"label", "Hb"}, {"value", "12"}}}}};
    const QJsonObject merged = RxAttachmentService::mergeResult(e, r);
    EXPECT_EQ(idsOf(merged), (QStringList{"1", "1", "2"}));  // section 0 once, section 1, file 2; no id dropped
    for (const QJsonValue &a : merged.value("attachments").toArray())
        EXPECT_EQ(a.toObject().value("investigation_name").toString(), QStringLiteral("CBC"));
    EXPECT_EQ(merged.value("values").toObject(), (QJsonObject{{"hb", "12"}}));
    EXPECT_EQ(merged.value("value").toString(), QStringLiteral("done"));
    EXPECT_EQ(merged.value("note").toString(), QStringLiteral("fasting"));

    // Own values and text are kept.
    QJsonObject own = entry(QStringLiteral("CBC"));
    own.insert("value", "13");
    own.insert("values", QJsonObject{{"hb", 13}});
    const QJsonObject kept = RxAttachmentService::mergeResult(own, r);
    EXPECT_EQ(kept.value("value").toString(), QStringLiteral("13"));
    EXPECT_EQ(kept.value("values").toObject(), (QJsonObject{{"hb", 13}}));
}

TEST(RxAttachmentMerge, EnrichPairsPlacesAppendsAndShares)
{
    const QJsonObject lipidReport{{"report_type", "Lipid Profile"},
                                  {"parameters", QJsonArray{QJsonObject{{"name", "Triglycerides"}, {"value", "150"}}}}};
    const QList<QJsonObject> entries{entry(QStringLiteral("CBC")), entry(QStringLiteral("Complete Blood Count")),
                                     entry(QStringLiteral("Lipid Profile")), entry(QStringLiteral("RBS"))};
    const QList<QJsonObject> results{
        QJsonObject{{"name", "CBC"}, {"value", "first"}},                                  // paired, no files
        QJsonObject{{"name", "CBC"}, {"attachments", QJsonArray{file(10)}}},              // into the CBC entry
        QJsonObject{{"name", "Scan"}, {"attachments", QJsonArray{ocrFile(20, lipidReport)}}},  // owned by Lipid
        QJsonObject{{"name", "X-ray chest"}, {"attachments", QJsonArray{file(30)}}},      // appended
        QJsonObject{{"name", ""}, {"note", "loose"}, {"attachments", QJsonArray{file(40)}}},  // unassigned
        QJsonObject{{"name", "Urine R/E"}, {"value", "nil"}},                              // no files, unpaired: left out
    };
    const QList<QJsonObject> out = RxAttachmentService::enrich(entries, results);
    ASSERT_EQ(out.size(), 6);
    EXPECT_EQ(out[0].value("value").toString(), QStringLiteral("first"));
    EXPECT_EQ(idsOf(out[0]), QStringList{"10"});
    // No file of its own: shares the CBC file, named for itself.
    EXPECT_EQ(idsOf(out[1]), QStringList{"10"});
    EXPECT_EQ(out[1].value("attachments").toArray()[0].toObject().value("investigation_name").toString(),
              QStringLiteral("Complete Blood Count"));
    EXPECT_EQ(idsOf(out[2]), QStringList{"20"});
    EXPECT_TRUE(idsOf(out[3]).isEmpty());
    EXPECT_EQ(out[4].value("name").toString(), QStringLiteral("X-ray chest"));
    EXPECT_EQ(out[4].value("isPrevious"), true);
    EXPECT_EQ(out[5].value("name").toString(), QStringLiteral("Unassigned report"));
    EXPECT_EQ(out[5].value("note").toString(), QStringLiteral("loose"));

    // The caller's entries are untouched.
    EXPECT_FALSE(entries[0].contains("attachments"));
}

} // namespace
