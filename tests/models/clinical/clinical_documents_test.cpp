#include "models/clinical/clinical_context_snapshot.h"
#include "models/clinical/clinical_summary_doc.h"
#include "models/clinical/duplicate_finding.h"
#include "models/clinical/vaccine_record.h"
#include "models/sync/record_bytes.h"

#include "hoardex/crypto/hoardex_aes_cipher.h"
#include "hoardex/hoardex_error.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

using namespace orvanta;
using hoardex::HoardexValue;
using orvanta::test::Bytes;

namespace {

const QDateTime kT0 = QDateTime::fromMSecsSinceEpoch(1700000000000, Qt::UTC);

void registerAll(hoardex::TypeRegistryImpl &r)
{
    registerAdapterOnce<ClinicalContextSnapshotAdapter>(r);
    registerAdapterOnce<ClinicalSummaryDocAdapter>(r);
    registerAdapterOnce<DuplicateFindingAdapter>(r);
    registerAdapterOnce<VaccineRecordAdapter>(r);
}

hoardex::HoardexImpl &registry()
{
    static hoardex::HoardexImpl engine;
    registerAll(engine);
    return engine;
}

std::string hex(const QByteArray &b) { return b.toHex(' ').toStdString(); }

ClinicalSummaryDoc summary()
{
    ClinicalSummaryDoc d;
    d.docId = "6f1c2b9e-8d4a-4b7e-9c3f-2a1b0c9d8e7f";
    d.patientId = "p1";
    d.kind = "soap";
    d.body = "## S\nFever";
    d.createdAt = kT0;
    return d;
}

} // namespace

TEST(ClinicalContextSnapshot, TemplateVarsJoinTheLists)
{
    const auto empty = ClinicalContextSnapshot::empty();
    const QMap<QString, QString> vars = empty->toTemplateVars();
    EXPECT_EQ(vars.keys(), (QStringList{"activeProblems", "allergies", "demographics", "flags", "locale",
                                        "patientId", "recentDiagnoses", "recentInvestigations", "recentMedicines"}));
    for (auto it = vars.begin(); it != vars.end(); ++it) {
        if (it.key() != QLatin1String("locale")) {
            EXPECT_EQ(it.value(), QStringLiteral("")) << it.key().toStdString();
        }
    }
    EXPECT_EQ(vars.value("locale"), QStringLiteral("en"));
    EXPECT_EQ(empty->tokenEstimate, 0);

    ClinicalContextSnapshot s("p1", "M, 54y", {"DM"}, {"DM", "HTN"}, {}, {"Metformin"}, {"Penicillin", "Sulfa"},
                              {"renal impairment", "elderly"}, kT0, 12, "en");
    const auto v = s.toTemplateVars();
    EXPECT_EQ(v.value("allergies"), QStringLiteral("Penicillin; Sulfa"));
    EXPECT_EQ(v.value("flags"), QStringLiteral("renal impairment, elderly"));
    EXPECT_EQ(v.value("recentDiagnoses"), QStringLiteral("DM; HTN"));
    EXPECT_EQ(v.value("recentInvestigations"), QStringLiteral(""));
}

TEST(ClinicalContextSnapshotAdapter, ElevenRequiredFields)
{
    ClinicalContextSnapshot s("p1", "F, 30y", {"Asthma"}, {"Asthma"}, {"CBC"}, {"Salbutamol"}, {}, {"pregnant"}, kT0,
                              9, "en");
    Bytes b;
    b.u8(67 + 32).u8(11).field(0).text("p1").field(1).text("F, 30y").field(2).textList({"Asthma"});
    b.field(3).textList({"Asthma"}).field(4).textList({"CBC"}).field(5).textList({"Salbutamol"});
    b.field(6).textList({}).field(7).textList({"pregnant"}).field(8).dateTime(kT0).field(9).integer(9);
    b.field(10).text("en");
    EXPECT_EQ(hex(test::encode(registry(), HoardexValue(std::make_shared<ClinicalContextSnapshot>(s)))),
              hex(b.bytes()));
    auto back = test::decode(registry(), b.bytes()).as<ClinicalContextSnapshot>();
    EXPECT_EQ(back->toTemplateVars(), s.toTemplateVars());
    EXPECT_EQ(back->builtAt, kT0);

    // Without the locale the record cannot be read.
    QByteArray noLocale = b.bytes();
    noLocale.chop(1 + 1 + 4 + 2);
    noLocale[1] = char(10);
    EXPECT_THROW(test::decode(registry(), noLocale), hoardex::HoardexTypeError);
}

TEST(ClinicalSummaryDoc, ExportNeedsReviewAndSignature)
{
    ClinicalSummaryDoc d = summary();
    EXPECT_FALSE(d.canExport());
    d.reviewed = true;
    EXPECT_FALSE(d.canExport());
    d.reviewed = false;
    d.signedAt = kT0;
    EXPECT_FALSE(d.canExport());
    d.reviewed = true;
    EXPECT_TRUE(d.canExport());
}

TEST(ClinicalSummaryDoc, PrintableBody)
{
    const QString marker = QStringLiteral("\n---\n\n## AI Narration\n");
    struct Case
    {
        const char *name;
        QString body;
        QString printed;
    };
    const Case cases[] = {
        {"no marker: unchanged, blanks included", "  Body text \n", "  Body text \n"},
        {"narration replaces the body", "Body" + marker + "  Narrated.  \n", "Narrated."},
        {"blank narration keeps the body, right-trimmed", "  Body  \n" + marker + " \n\t", "  Body"},
        {"first marker wins", "A" + marker + "B" + marker + "C", "B" + marker + "C"},
        {"heading without separator is no marker", "Body\n## AI Narration\nText", "Body\n## AI Narration\nText"},
        {"separator without blank line is no marker", "Body\n---\n## AI Narration\nText",
         "Body\n---\n## AI Narration\nText"},
        {"marker alone", marker, ""},
    };
    EXPECT_EQ(marker.size(), 22);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(clinicalSummaryPrintableBody(c.body), c.printed);
    }
}

TEST(ClinicalSummaryDocAdapter, OptionalFieldsAsNullAndBack)
{
    ClinicalSummaryDoc d = summary();
    Bytes b;
    b.u8(68 + 32).u8(13).field(0).text(d.docId).field(1).text("p1").field(2).null().field(3).text("soap");
    b.field(4).text("en").field(5).text("## S\nFever").field(6).text("").field(7).dateTime(kT0);
    b.field(8).null().field(9).null().field(10).null().field(11).null().field(12).boolean(false);
    EXPECT_EQ(hex(test::encode(registry(), HoardexValue(std::make_shared<ClinicalSummaryDoc>(d)))), hex(b.bytes()));

    auto back = test::decode(registry(), b.bytes()).as<ClinicalSummaryDoc>();
    EXPECT_FALSE(back->prescriptionId);
    EXPECT_FALSE(back->signedAt);
    EXPECT_FALSE(back->aiRequestId);
    EXPECT_FALSE(back->reviewed);

    // Signed, reviewed and with its AI provenance: all kept.
    d.prescriptionId = "rx-9";
    d.reviewed = true;
    d.signedAt = kT0.addSecs(60);
    d.signedBy = "doctor";
    d.aiRequestId = "req-1";
    d.promptVersionId = "soap@3";
    auto full = test::decode(registry(), test::encode(registry(), HoardexValue(std::make_shared<ClinicalSummaryDoc>(d))))
                    .as<ClinicalSummaryDoc>();
    EXPECT_EQ(full->prescriptionId, d.prescriptionId);
    EXPECT_EQ(full->signedAt, d.signedAt);
    EXPECT_EQ(full->signedBy, d.signedBy);
    EXPECT_EQ(full->promptVersionId, d.promptVersionId);
    EXPECT_TRUE(full->canExport());

    // reviewed is required.
    QByteArray noFlag = b.bytes();
    noFlag.chop(3);
    noFlag[1] = char(12);
    EXPECT_THROW(test::decode(registry(), noFlag), hoardex::HoardexTypeError);
}

TEST(DuplicateFindingAdapter, KeepsAllEightValuesAndAbsentTexts)
{
    DuplicateFinding f;
    f.id = "df1";
    f.firstMedicine = "Napa";
    f.secondMedicine = "Ace";
    f.sharedClass = "Analgesic";
    f.severity = "high";
    f.message = "Two paracetamol brands";
    f.occurrences = 2;
    Bytes b;
    b.u8(71 + 32).u8(8).field(0).text("df1").field(1).text("Napa").field(2).text("Ace").field(3).null();
    b.field(4).text("Analgesic").field(5).text("high").field(6).text("Two paracetamol brands").field(7).integer(2);
    EXPECT_EQ(hex(test::encode(registry(), HoardexValue(std::make_shared<DuplicateFinding>(f)))), hex(b.bytes()));
    auto back = test::decode(registry(), b.bytes()).as<DuplicateFinding>();
    EXPECT_FALSE(back->sharedGeneric);
    EXPECT_EQ(back->sharedClass, f.sharedClass);
    EXPECT_EQ(back->occurrences, 2);
    EXPECT_EQ(back->message, f.message);
}

TEST(VaccineRecordAdapter, UnsetTrailingFieldsReadAsAbsentAndPassThrough)
{
    Bytes fourFields;
    fourFields.u8(74 + 32).u8(4).field(0).text("vx_1700000000000000").field(1).text("p1");
    fourFields.field(2).text("BCG (Tuberculosis)").field(3).dateTime(kT0);
    auto v = test::decode(registry(), fourFields.bytes()).as<VaccineRecord>();
    EXPECT_EQ(v->vaccine, QStringLiteral("BCG (Tuberculosis)"));
    EXPECT_FALSE(v->batchNumber);
    EXPECT_FALSE(v->administeredBy);
    EXPECT_FALSE(v->note);

    // Values at 4 and 5 that only an older writer set survive a read and a write.
    Bytes seven;
    seven.u8(74 + 32).u8(7).field(0).text("vx_1").field(1).text("p1").field(2).text("Penta").field(3).dateTime(kT0);
    seven.field(4).text("LOT-7").field(5).text("Nurse A").field(6).text("Marked via vaccine schedule banner");
    auto w = test::decode(registry(), seven.bytes()).as<VaccineRecord>();
    EXPECT_EQ(hex(test::encode(registry(), HoardexValue(w))), hex(seven.bytes()));

    Bytes noDate;
    noDate.u8(74 + 32).u8(3).field(0).text("vx_1").field(1).text("p1").field(2).text("Penta");
    EXPECT_THROW(test::decode(registry(), noDate.bytes()), hoardex::HoardexTypeError);
    Bytes cut = seven;
    QByteArray cutBytes = cut.bytes();
    cutBytes.chop(5);
    EXPECT_THROW(test::decode(registry(), cutBytes), hoardex::HoardexRangeError);
}

TEST(ClinicalDocuments, StoredRecordsSurviveReopeningTheirBoxesEncryptedToo)
{
    test::TempDir dir;
    hoardex::HoardexImpl engine;
    engine.init(dir.path());
    registerAll(engine);

    const auto cipher = std::make_shared<hoardex::HoardexAesCipher>(QByteArray(32, '\x07'));
    auto docs = test::run(engine.openBox<ClinicalSummaryDoc>(QStringLiteral("clinical_summary_docs"), cipher));
    auto doc = std::make_shared<ClinicalSummaryDoc>(summary());
    test::run(docs->put(doc->docId, doc));
    doc->reviewed = true;
    test::run(doc->save());
    test::run(docs->close());
    docs = test::run(engine.openBox<ClinicalSummaryDoc>(QStringLiteral("clinical_summary_docs"), cipher));
    auto back = docs->get(summary().docId);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->reviewed);
    EXPECT_EQ(back->body, summary().body);
    test::run(docs->close());

    auto vaccines = test::run(engine.openBox<VaccineRecord>(QStringLiteral("vaccine_history")));
    auto v = std::make_shared<VaccineRecord>();
    v->id = "vx_1";
    v->patientId = "p1";
    v->vaccine = "OPV";
    v->administeredOn = kT0;
    v->note = "Marked via vaccine schedule banner";
    test::run(vaccines->put(v->id, v));
    test::run(vaccines->close());
    vaccines = test::run(engine.openBox<VaccineRecord>(QStringLiteral("vaccine_history")));
    EXPECT_EQ(vaccines->get(QStringLiteral("vx_1"))->note, v->note);
    test::run(vaccines->close());

    auto cache = test::run(engine.openBox<ClinicalContextSnapshot>(QStringLiteral("clinical_context_cache")));
    auto s = ClinicalContextSnapshot::empty();
    test::run(cache->put(QStringLiteral("p1|3|en"), s));
    test::run(cache->close());
    cache = test::run(engine.openBox<ClinicalContextSnapshot>(QStringLiteral("clinical_context_cache")));
    EXPECT_EQ(cache->get(QStringLiteral("p1|3|en"))->locale, QStringLiteral("en"));
    test::run(cache->close());
}
