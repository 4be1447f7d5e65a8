#include "models/investigation/investigation_adapters.h"
#include "models/investigation/investigation_file_attachment.h"
#include "models/investigation/investigation_result.h"
#include "models/investigation/investigation_result_revision.h"
#include "models/sync/record_bytes.h"

#include "support/test_support.h"

#include <QJsonDocument>
#include <QSet>

#include <gtest/gtest.h>

using namespace orvanta;
using hoardex::HoardexValue;
using test::Bytes;

namespace {

const QDateTime kT0 = QDateTime::fromMSecsSinceEpoch(1709650000000, Qt::UTC);
const QString kSha = QStringLiteral("0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef");

hoardex::HoardexImpl &registry()
{
    static hoardex::HoardexImpl engine;
    registerInvestigationAdapters(engine);
    return engine;
}

std::shared_ptr<InvestigationFileAttachment> pdf()
{
    auto a = std::make_shared<InvestigationFileAttachment>();
    a->attachmentId = QStringLiteral("file:0123456789abcdef");
    a->patientId = QStringLiteral("P1");
    a->visitDate = kT0;
    a->fileName = QStringLiteral("report.pdf");
    a->fileTypeWire = QStringLiteral("pdf");
    a->mimeType = QStringLiteral("application/pdf");
    a->sha256 = kSha;
    a->fileSizeBytes = 2048;
    a->localPath = *InvestigationFileAttachment::reportLocalPath(a->patientId, kSha);
    a->createdAt = kT0;
    return a;
}

std::shared_ptr<InvestigationResultRevision> revision()
{
    auto r = std::make_shared<InvestigationResultRevision>();
    r->resultId = QStringLiteral("r1");
    r->patientId = QStringLiteral("P1");
    r->canonicalTestKey = QStringLiteral("hb");
    r->beforeJson = QStringLiteral(R"({"a":1})");
    r->afterJson = QStringLiteral(R"({"a":2})");
    r->editedAt = kT0;
    r->source = QStringLiteral("manual_entry");
    r->reason = InvestigationResultRevision::kManualEdit;
    r->revisionId = InvestigationResultRevision::makeRevisionId(r->resultId, r->editedAt, nullptr);
    return r;
}

} // namespace

TEST(InvestigationFileAttachment, TypesStatusJsonAndText)
{
    auto a = pdf();
    EXPECT_TRUE(a->isPdf());
    EXPECT_EQ(a->toString(),
              QStringLiteral("InvestigationFileAttachment(file:0123456789abcdef, report.pdf, pdf, 2048 B, ocr=none)"));
    a->fileTypeWire = QStringLiteral("PDF");
    EXPECT_EQ(a->fileType(), AttachmentFileType::other);
    EXPECT_FALSE(a->isPdf());
    a->fileTypeWire = QStringLiteral("image");
    EXPECT_TRUE(a->isImage());

    a->setOcrStatus(AttachmentOcrStatus::processing);
    EXPECT_EQ(a->toJson().value("ocrStatus").toString(), QStringLiteral("processing"));
    a->ocrStatusWire = QStringLiteral("done");
    EXPECT_EQ(a->ocrStatus(), AttachmentOcrStatus::none);
    EXPECT_EQ(wireEnumText(AttachmentOcrStatus::failed), QStringLiteral("AttachmentOcrStatus.failed"));

    const QJsonObject json = pdf()->toJson();
    EXPECT_FALSE(json.contains("prescriptionId"));
    EXPECT_FALSE(json.contains("serverAttachmentId"));
    EXPECT_EQ(json.value("fileSizeBytes").toInteger(), 2048);
    EXPECT_EQ(json.value("visitDate").toString(), QStringLiteral("2024-03-05T14:46:40.000Z"));
    EXPECT_EQ(json.value("localPath").toString(), QStringLiteral("investigation_reports/P1/") + kSha + ".enc");
    EXPECT_EQ(json.size(), 12);
    auto withIds = pdf();
    withIds->prescriptionId = QStringLiteral("rx");
    withIds->serverAttachmentId = QStringLiteral("srv");
    EXPECT_EQ(withIds->toJson().size(), 14);
}

// The patient id in the path comes from the backend or is a temporary id: no id may lead the
// path out of the reports folder.
TEST(InvestigationFileAttachment, ReportPathRefusesIdsThatEscapeTheFolder)
{
    EXPECT_EQ(InvestigationFileAttachment::reportLocalPath(QStringLiteral("TMP-2024-0001"), kSha),
              QStringLiteral("investigation_reports/TMP-2024-0001/") + kSha + ".enc");
    for (const char *bad : {"", ".", "..", "../other", "a/b", "..\\..\\x", "/etc", "C:", "p\nq", "p\x01"})
        EXPECT_FALSE(InvestigationFileAttachment::reportLocalPath(QString::fromLatin1(bad), kSha)) << bad;
    EXPECT_TRUE(InvestigationFileAttachment::reportLocalPath(QStringLiteral("a..b"), kSha));
    EXPECT_FALSE(InvestigationFileAttachment::reportLocalPath(QStringLiteral("P1"), QStringLiteral("../../x")));
    EXPECT_FALSE(InvestigationFileAttachment::reportLocalPath(QStringLiteral("P1"), kSha.toUpper()));

    EXPECT_TRUE(InvestigationFileAttachment::isSafeLocalPath(pdf()->localPath));
    for (const QString &bad : QStringList {QStringLiteral("investigation_reports/../") + kSha + ".enc",
                               QStringLiteral("investigation_reports/P1/../../") + kSha + ".enc",
                               QStringLiteral("/investigation_reports/P1/") + kSha + ".enc",
                               QStringLiteral("other/P1/") + kSha + ".enc",
                               QStringLiteral("investigation_reports/P1/x.enc")})
        EXPECT_FALSE(InvestigationFileAttachment::isSafeLocalPath(bad)) << bad.toStdString();
}

TEST(InvestigationFileAttachmentAdapter, BytesAndBoxRoundTrip)
{
    auto a = pdf();
    Bytes expected;
    expected.u8(101 + 32).u8(14).field(0).text("file:0123456789abcdef").field(1).text("P1").field(2).null();
    expected.field(3).dateTime(kT0).field(4).text("report.pdf").field(5).text("pdf").field(6).text("application/pdf");
    expected.field(7).text(kSha).field(8).integer(2048).field(9).text(a->localPath).field(10).text("none");
    expected.field(11).text("pending_sync").field(12).null().field(13).dateTime(kT0);
    EXPECT_EQ(test::encode(registry(), HoardexValue(a)).toHex(' ').toStdString(),
              expected.bytes().toHex(' ').toStdString());

    // Every field but 2 and 12 is required.
    Bytes missing;
    missing.u8(101 + 32).u8(1).field(0).text("x");
    EXPECT_THROW(test::decode(registry(), missing.bytes()), hoardex::HoardexTypeError);

    test::TempDir dir;
    hoardex::HoardexImpl engine;
    engine.init(dir.path());
    registerInvestigationAdapters(engine);
    a->prescriptionId = QStringLiteral("rx");
    a->serverAttachmentId = QStringLiteral("srv-9");
    a->setOcrStatus(AttachmentOcrStatus::completed);
    a->syncStatus = QStringLiteral("synced");
    {
        auto box = test::run(engine.openBox<InvestigationFileAttachment>(QStringLiteral("investigation_file_attachments")));
        test::run(box->put(a->attachmentId, a));
        test::run(box->close());
    }
    auto box = test::run(engine.openBox<InvestigationFileAttachment>(QStringLiteral("investigation_file_attachments")));
    auto back = box->get(a->attachmentId);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->toJson(), a->toJson());
    EXPECT_EQ(back->visitDate, kT0);
}

TEST(InvestigationResultRevision, IdsAndBoxRoundTrip)
{
    const qint64 micros = kT0.toMSecsSinceEpoch() * 1000;
    QSet<QString> taken;
    auto isTaken = [&](const QString &id) { return taken.contains(id); };
    const QString first = InvestigationResultRevision::makeRevisionId(QStringLiteral("r1"), kT0, isTaken);
    EXPECT_EQ(first, QStringLiteral("revision:r1:%1").arg(micros));
    taken.insert(first);
    const QString second = InvestigationResultRevision::makeRevisionId(QStringLiteral("r1"), kT0, isTaken);
    EXPECT_EQ(second, first + ":1");
    taken.insert(second);
    EXPECT_EQ(InvestigationResultRevision::makeRevisionId(QStringLiteral("r1"), kT0, isTaken), first + ":2");

    auto r = revision();
    Bytes expected;
    expected.u8(100 + 32).u8(11).field(0).text(r->revisionId).field(1).text("r1").field(2).text("P1");
    expected.field(3).null().field(4).text("hb").field(5).text(R"({"a":1})").field(6).text(R"({"a":2})");
    expected.field(7).dateTime(kT0).field(8).null().field(9).text("manual_entry").field(10).text("manual_edit");
    EXPECT_EQ(test::encode(registry(), HoardexValue(r)).toHex(' ').toStdString(),
              expected.bytes().toHex(' ').toStdString());
    Bytes noReason;
    noReason.u8(100 + 32).u8(1).field(0).text("x");
    EXPECT_THROW(test::decode(registry(), noReason.bytes()), hoardex::HoardexTypeError);

    test::TempDir dir;
    hoardex::HoardexImpl engine;
    engine.init(dir.path());
    registerInvestigationAdapters(engine);
    r->prescriptionId = QStringLiteral("rx");
    r->editedBy = QStringLiteral("dr");
    r->reason = InvestigationResultRevision::kSameDayCorrection;
    {
        auto box = test::run(engine.openBox<InvestigationResultRevision>(QStringLiteral("investigation_result_revisions")));
        test::run(box->put(r->revisionId, r));
        test::run(box->close());
    }
    auto box = test::run(engine.openBox<InvestigationResultRevision>(QStringLiteral("investigation_result_revisions")));
    auto back = box->get(r->revisionId);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->revisionId, r->revisionId);
    EXPECT_EQ(back->prescriptionId, QStringLiteral("rx"));
    EXPECT_EQ(back->editedBy, QStringLiteral("dr"));
    EXPECT_EQ(back->beforeJson, r->beforeJson);
    EXPECT_EQ(back->afterJson, r->afterJson);
    EXPECT_EQ(back->editedAt, kT0);
    EXPECT_EQ(back->reason, QStringLiteral("same_day_correction"));
}

TEST(InvestigationAdapters, RegisteredOnceUnderTheirIds)
{
    hoardex::HoardexImpl engine;
    registerAdapterOnce<IhcMarkerAdapter>(engine);  // an id already taken is left as it is
    EXPECT_EQ(registerInvestigationAdapters(engine), (QList<int> {90, 91, 92, 93, 94, 95, 96, 97, 98, 100, 101}));
    for (int id = 90; id <= 101; ++id)
        EXPECT_TRUE(engine.isAdapterRegistered(id)) << id;
    EXPECT_TRUE(registerInvestigationAdapters(engine).isEmpty());
    InvestigationResultAdapter a, b;
    EXPECT_TRUE(a.equals(b));
    EXPECT_FALSE(a.equals(IhcMarkerAdapter()));
    EXPECT_EQ(a.hashCode(), qHash(90));
}
