#include "models/duplicate_alert/duplicate_override.h"
#include "models/interaction/cached_interaction.h"
#include "models/interaction/ddi_enrichment_cache.h"
#include "models/interaction/ddi_interaction_record.h"
#include "models/interaction/ddi_severity.h"
#include "models/interaction/drug_enrichment_log_entry.h"
#include "models/interaction/interaction_result.h"
#include "models/sync/record_bytes.h"

#include "support/test_support.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using namespace orvanta;
using orvanta::test::Bytes;
using hoardex::HoardexValue;

namespace {

void registerAll(hoardex::TypeRegistryImpl &r)
{
    registerAdapterOnce<CachedInteractionAdapter>(r);
    registerAdapterOnce<DuplicateOverrideAdapter>(r);
    registerAdapterOnce<DdiInteractionRecordAdapter>(r);
    registerAdapterOnce<DdiSeverityAdapter>(r);
    registerAdapterOnce<DrugEnrichmentLogEntryAdapter>(r);
    registerAdapterOnce<DdiEnrichmentCacheAdapter>(r);
}

hoardex::HoardexImpl &registry()
{
    static hoardex::HoardexImpl engine;
    registerAll(engine);
    return engine;
}

template<typename T>
std::shared_ptr<T> decodeAs(const QByteArray &bytes)
{
    return test::decode(registry(), bytes).as<T>();
}

template<typename T>
QByteArray encodeRecord(const T &rec)
{
    return test::encode(registry(), HoardexValue(std::make_shared<T>(rec)));
}

std::string hex(const QByteArray &b) { return b.toHex(' ').toStdString(); }

} // namespace

// ---- Pair keys -------------------------------------------------------------------------------

TEST(DrugPairKeys, NormaliseAndOrderIndependentlyOfInput)
{
    struct Case { QString a, b, cached, override_; };
    const QString bom = QString(QChar(0xFEFF));
    const Case cases[] = {
        {" Warfarin", "aspirin ", "aspirin|warfarin", "aspirin||warfarin"},
        {"aspirin", "WARFARIN", "aspirin|warfarin", "aspirin||warfarin"},
        {"WARFARIN", "aspirin", "aspirin|warfarin", "aspirin||warfarin"},
        {"Omeprazole", "esomeprazole", "esomeprazole|omeprazole", "esomeprazole||omeprazole"},
        {"\tMetformin\u00A0\n", bom + "Metformin", "metformin|metformin", "metformin||metformin"},
        // UTF-16 order: upper case is folded first, so "Zinc" still sorts after "amlodipine".
        {"Zinc", "amlodipine", "amlodipine|zinc", "amlodipine||zinc"},
        {"", "x", "|x", "||x"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString(c.a + " / " + c.b).toStdString());
        EXPECT_EQ(CachedInteraction::pairKey(c.a, c.b), c.cached);
        EXPECT_EQ(CachedInteraction::pairKey(c.b, c.a), c.cached);
        EXPECT_EQ(DuplicateOverride::makePairKey(c.a, c.b), c.override_);
    }
    CachedInteraction ci(1, QStringLiteral("Warfarin "), QStringLiteral(" Aspirin"), "major", "A", false, 0);
    EXPECT_EQ(ci.key(), QStringLiteral("aspirin|warfarin"));
    EXPECT_EQ(ci.drugA, QStringLiteral("Warfarin "));  // kept as received
}

TEST(DrugPairKeys, RecordsNormaliseTheirPairOrKeepTheAlertOrder)
{
    DdiInteractionRecord r(QStringLiteral("Warfarin "), QStringLiteral("Aspirin"), DdiSeverity::major);
    EXPECT_EQ(r.drugA, QStringLiteral("aspirin"));
    EXPECT_EQ(r.drugB, QStringLiteral("warfarin"));

    DdiEnrichmentCache c(QStringLiteral(" Warfarin"), QStringLiteral("ASPIRIN"));
    EXPECT_EQ(c.drugA, QStringLiteral("aspirin"));
    EXPECT_EQ(c.drugB, QStringLiteral("warfarin"));

    DuplicateOverride o(DuplicateOverride::makePairKey("omeprazole", "esomeprazole"), "omeprazole", "esomeprazole",
                        toName(DuplicateMatchKind::sameDrugClass), "high", "GERD", std::nullopt, 1, 1);
    EXPECT_EQ(o.drugA, QStringLiteral("omeprazole"));
    EXPECT_EQ(o.pairKey, QStringLiteral("esomeprazole||omeprazole"));
    EXPECT_EQ(toString(DuplicateMatchKind::sameDrugClass), QStringLiteral("DuplicateMatchKind.sameDrugClass"));
}

// ---- Severity --------------------------------------------------------------------------------

TEST(DdiSeverity, ParsesFreeText)
{
    const std::pair<std::optional<QString>, DdiSeverity> cases[] = {
        {QStringLiteral("  SEVERE "), DdiSeverity::major},
        {QStringLiteral("X"), DdiSeverity::contraindicated},
        {QStringLiteral("contra"), DdiSeverity::contraindicated},
        {QStringLiteral("Contraindicated"), DdiSeverity::contraindicated},
        {QStringLiteral("Mod"), DdiSeverity::moderate},
        {QStringLiteral("moderate"), DdiSeverity::moderate},
        {QStringLiteral("mild"), DdiSeverity::minor},
        {QStringLiteral("Minor"), DdiSeverity::minor},
        {QStringLiteral("high"), DdiSeverity::unknown},
        {QStringLiteral(""), DdiSeverity::unknown},
        {std::nullopt, DdiSeverity::unknown},
    };
    for (const auto &[text, want] : cases) {
        SCOPED_TRACE(text.value_or("<absent>").toStdString());
        EXPECT_EQ(parseDdiSeverity(text), want);
    }
    EXPECT_EQ(toName(DdiSeverity::major), QStringLiteral("major"));
    EXPECT_EQ(toString(DdiSeverity::unknown), QStringLiteral("DdiSeverity.unknown"));
}

TEST(DdiSeverityAdapter, OneBytePositionAndUnknownBytesReadAsContraindicated)
{
    for (int i = 0; i < 5; ++i) {
        auto v = std::make_shared<StoredDdiSeverity>(DdiSeverity(i));
        EXPECT_EQ(hex(test::encode(registry(), HoardexValue(v))), hex(Bytes().u8(70 + 32).u8(i).bytes()));
    }
    EXPECT_EQ(decodeAs<StoredDdiSeverity>(Bytes().u8(102).u8(3).bytes())->value, DdiSeverity::minor);
    EXPECT_EQ(decodeAs<StoredDdiSeverity>(Bytes().u8(102).u8(7).bytes())->value, DdiSeverity::contraindicated);
    EXPECT_EQ(decodeAs<StoredDdiSeverity>(Bytes().u8(102).u8(9).bytes())->value, DdiSeverity::contraindicated);
}

// ---- Stored records: byte fixtures and round trips --------------------------------------------

TEST(CachedInteractionAdapter, TwelveNumberedFieldsRoundTrip)
{
    CachedInteraction c(42, QStringLiteral("Warfarin"), QStringLiteral("Aspirin"), QStringLiteral("major"),
                        QStringLiteral("B"), true, 1700000000);
    c.mechanism = QStringLiteral("Additive anticoagulation");
    c.clinicalEffect = QStringLiteral("Bleeding");
    c.management = QStringLiteral("Avoid");
    c.references = QStringList{QStringLiteral("PMID:1")};

    Bytes expected;
    expected.u8(34 + 32).u8(12);
    expected.field(0).integer(42).field(1).text("Warfarin").field(2).text("Aspirin").field(3).text("major");
    expected.field(4).text("Additive anticoagulation").field(5).text("Bleeding").field(6).null();
    expected.field(7).text("Avoid").field(8).text("B").field(9).boolean(true).field(10).textList({"PMID:1"});
    expected.field(11).integer(1700000000);
    EXPECT_EQ(hex(encodeRecord(c)), hex(expected.bytes()));

    auto back = decodeAs<CachedInteraction>(expected.bytes());
    EXPECT_EQ(back->id, 42);
    EXPECT_EQ(back->drugA, c.drugA);
    EXPECT_EQ(back->drugB, c.drugB);
    EXPECT_EQ(back->severity, c.severity);
    EXPECT_EQ(back->mechanism, c.mechanism);
    EXPECT_EQ(back->clinicalEffect, c.clinicalEffect);
    EXPECT_FALSE(back->onset);
    EXPECT_EQ(back->management, c.management);
    EXPECT_EQ(back->evidenceGrade, c.evidenceGrade);
    EXPECT_TRUE(back->contraindicated);
    EXPECT_EQ(back->references, c.references);
    EXPECT_EQ(back->updatedAtUnix, 1700000000);

    // Without index 11 the row is refused; so is a text where the id belongs.
    QByteArray noStamp = expected.bytes();
    noStamp.chop(1 + 9);
    noStamp[1] = char(11);
    EXPECT_THROW(decodeAs<CachedInteraction>(noStamp), hoardex::HoardexTypeError);
    Bytes textId = expected;
    textId.field(0).text("42");
    QByteArray b = textId.bytes();
    b[1] = char(13);
    EXPECT_THROW(decodeAs<CachedInteraction>(b), hoardex::HoardexTypeError);
}

TEST(DuplicateOverrideAdapter, TenNumberedFieldsRoundTripThroughABox)
{
    DuplicateOverride o(QStringLiteral("esomeprazole||omeprazole"), QStringLiteral("omeprazole"),
                        QStringLiteral("esomeprazole"), QStringLiteral("sameDrugClass"), QStringLiteral("high"),
                        QStringLiteral("Step-down"), QStringLiteral("123456789"), 1700000000, 2);
    Bytes expected;
    expected.u8(65 + 32).u8(10);
    expected.field(0).text("esomeprazole||omeprazole").field(1).text("omeprazole").field(2).text("esomeprazole");
    expected.field(3).text("sameDrugClass").field(4).text("high").field(5).text("Step-down");
    expected.field(6).text("123456789").field(7).integer(1700000000).field(8).integer(2).field(9).null();
    EXPECT_EQ(hex(encodeRecord(o)), hex(expected.bytes()));

    test::TempDir dir;
    hoardex::HoardexImpl engine;
    engine.init(dir.path());
    registerAll(engine);
    {
        auto box = test::run(engine.openBox<DuplicateOverride>(QStringLiteral("duplicate_overrides")));
        auto rec = std::make_shared<DuplicateOverride>(o);
        rec->note = QStringLiteral("kept");
        test::run(box->put(rec->pairKey, rec));
        test::run(box->close());
    }
    auto box = test::run(engine.openBox<DuplicateOverride>(QStringLiteral("duplicate_overrides")));
    auto back = box->get(QStringLiteral("esomeprazole||omeprazole"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->pairKey, o.pairKey);
    EXPECT_EQ(back->drugA, o.drugA);
    EXPECT_EQ(back->drugB, o.drugB);
    EXPECT_EQ(back->kind, o.kind);
    EXPECT_EQ(back->severity, o.severity);
    EXPECT_EQ(back->reason, o.reason);
    EXPECT_EQ(back->prescriptionUuid, o.prescriptionUuid);
    EXPECT_EQ(back->overriddenAt, o.overriddenAt);
    EXPECT_EQ(back->overrideCount, 2);
    EXPECT_EQ(back->note, QStringLiteral("kept"));
    test::run(box->close());
}

TEST(DdiInteractionRecordAdapter, SeverityNestsAsItsOwnOneByteValue)
{
    DdiInteractionRecord r(QStringLiteral("Warfarin"), QStringLiteral("Aspirin"), DdiSeverity::major,
                           QStringLiteral("Platelet inhibition"), QStringLiteral("Bleeding"), QStringLiteral("রক্তপাত"),
                           QStringLiteral("Avoid"), std::nullopt, QStringLiteral("A"), {QStringLiteral("Local")}, 1);
    Bytes expected;
    expected.u8(69 + 32).u8(11);
    expected.field(0).text("aspirin").field(1).text("warfarin").field(2).u8(70 + 32).u8(1);
    expected.field(3).text("Platelet inhibition").field(4).text("Bleeding").field(5).text("রক্তপাত");
    expected.field(6).text("Avoid").field(7).null().field(8).text("A").field(9).textList({"Local"});
    expected.field(10).integer(1);
    EXPECT_EQ(hex(encodeRecord(r)), hex(expected.bytes()));

    auto back = decodeAs<DdiInteractionRecord>(expected.bytes());
    EXPECT_EQ(back->drugA, QStringLiteral("aspirin"));
    EXPECT_EQ(back->drugB, QStringLiteral("warfarin"));
    EXPECT_EQ(back->severity, DdiSeverity::major);
    EXPECT_EQ(back->mechanism, r.mechanism);
    EXPECT_EQ(back->effectEn, r.effectEn);
    EXPECT_EQ(back->effectBn, r.effectBn);
    EXPECT_EQ(back->managementEn, r.managementEn);
    EXPECT_FALSE(back->managementBn);
    EXPECT_EQ(back->evidenceLevel, r.evidenceLevel);
    EXPECT_EQ(back->sources, r.sources);
    EXPECT_EQ(back->version, 1);

    // Stored names pass through the constructor again.
    Bytes unordered;
    unordered.u8(69 + 32).u8(4).field(0).text(" Warfarin").field(1).text("ASPIRIN").field(2).u8(102).u8(7);
    unordered.field(9).textList({}).field(10).integer(1);
    QByteArray b = unordered.bytes();
    b[1] = char(5);
    auto u = decodeAs<DdiInteractionRecord>(b);
    EXPECT_EQ(u->drugA, QStringLiteral("aspirin"));
    EXPECT_EQ(u->severity, DdiSeverity::contraindicated);

    // A severity written as text instead of its own value is refused.
    Bytes textSeverity;
    textSeverity.u8(69 + 32).u8(5).field(0).text("a").field(1).text("b").field(2).text("major");
    textSeverity.field(9).textList({}).field(10).integer(1);
    EXPECT_THROW(decodeAs<DdiInteractionRecord>(textSeverity.bytes()), hoardex::HoardexTypeError);
}

TEST(DdiEnrichmentCacheAdapter, EmptyFrameReadsTheDefaultsAndFullFrameRoundTrips)
{
    auto empty = decodeAs<DdiEnrichmentCache>(Bytes().u8(87 + 32).u8(0).bytes());
    EXPECT_EQ(empty->drugA, QStringLiteral(""));
    EXPECT_EQ(empty->drugB, QStringLiteral(""));
    EXPECT_EQ(empty->severity, QStringLiteral("unknown"));
    EXPECT_FALSE(empty->mechanism);
    EXPECT_FALSE(empty->management);
    EXPECT_EQ(empty->evidenceGrade, QStringLiteral("C"));
    EXPECT_TRUE(empty->sources.isEmpty());
    EXPECT_EQ(empty->fetchedAt, 0);

    DdiEnrichmentCache c(QStringLiteral("warfarin"), QStringLiteral("aspirin"), QStringLiteral("major"),
                         QStringLiteral("m"), QStringLiteral("g"), QStringLiteral("B"),
                         {QStringLiteral("openFda"), QStringLiteral("medex")}, 99);
    Bytes expected;
    expected.u8(87 + 32).u8(8).field(0).text("aspirin").field(1).text("warfarin").field(2).text("major");
    expected.field(3).text("m").field(4).text("g").field(5).text("B").field(6).textList({"openFda", "medex"});
    expected.field(7).integer(99);
    EXPECT_EQ(hex(encodeRecord(c)), hex(expected.bytes()));
    auto back = decodeAs<DdiEnrichmentCache>(expected.bytes());
    EXPECT_EQ(hex(encodeRecord(*back)), hex(expected.bytes()));

    // A default covers a missing field, not a present one of the wrong kind.
    Bytes wrong;
    wrong.u8(87 + 32).u8(1).field(7).text("yesterday");
    EXPECT_THROW(decodeAs<DdiEnrichmentCache>(wrong.bytes()), hoardex::HoardexTypeError);
}

TEST(DrugEnrichmentLogEntryAdapter, OnlyTheKeyIsRequired)
{
    auto e = decodeAs<DrugEnrichmentLogEntry>(Bytes().u8(85 + 32).u8(1).field(0).text("metformin").bytes());
    EXPECT_EQ(e->drugKey, QStringLiteral("metformin"));
    EXPECT_EQ(e->attemptedAt, 0);
    EXPECT_TRUE(e->sources.isEmpty());
    EXPECT_EQ(e->completenessScore, 0);
    EXPECT_EQ(e->status, QStringLiteral("pending"));
    EXPECT_FALSE(e->failReason);
    EXPECT_EQ(e->retryCount, 0);

    EXPECT_THROW(decodeAs<DrugEnrichmentLogEntry>(Bytes().u8(85 + 32).u8(0).bytes()), hoardex::HoardexTypeError);

    DrugEnrichmentLogEntry full(QStringLiteral("metformin"), 1700000000, QStringLiteral("failed"), 40,
                                QStringLiteral("timeout"), 2, {QStringLiteral("medex")});
    Bytes expected;
    expected.u8(85 + 32).u8(7).field(0).text("metformin").field(1).integer(1700000000).field(2).textList({"medex"});
    expected.field(3).integer(40).field(4).text("failed").field(5).text("timeout").field(6).integer(2);
    EXPECT_EQ(hex(encodeRecord(full)), hex(expected.bytes()));
    auto back = decodeAs<DrugEnrichmentLogEntry>(expected.bytes());
    EXPECT_EQ(hex(encodeRecord(*back)), hex(expected.bytes()));
}

TEST(InteractionAdapters, ShortFrameFailsWithTheRangeError)
{
    Bytes shortFrame;
    shortFrame.u8(65 + 32).u8(3).field(0).text("a||b").field(1).text("a");
    try {
        decodeAs<DuplicateOverride>(shortFrame.bytes());
        FAIL() << "expected a range error";
    } catch (const hoardex::HoardexRangeError &e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("Not enough bytes available.")));
    }
}

// ---- Interaction result -----------------------------------------------------------------------

TEST(InteractionResult, SafeFallbackAsksForManualVerification)
{
    const QDateTime before = QDateTime::currentDateTime();
    const InteractionResult r = InteractionResult::safeFallback(QStringLiteral("rx-1700000000000"));
    EXPECT_TRUE(r.isEmpty());
    EXPECT_EQ(r.source, InteractionSource::fallback);
    EXPECT_EQ(r.requestId, QStringLiteral("rx-1700000000000"));
    EXPECT_GE(r.createdAt, before);
    EXPECT_EQ(r.createdAt.timeSpec(), Qt::LocalTime);
    ASSERT_TRUE(r.note);
    EXPECT_EQ(r.note->value(QStringLiteral("en")), QStringLiteral("Manual verification required."));
    EXPECT_EQ(r.note->value(QStringLiteral("bn")), QStringLiteral("ম্যানুয়ালি যাচাই করুন।"));
    EXPECT_FALSE(r.needsEscalation);
    EXPECT_EQ(toString(InteractionSource::fallback), QStringLiteral("InteractionSource.fallback"));
}

TEST(InteractionResult, APatientFlagAloneIsNotEmpty)
{
    InteractionResult r;
    r.flags.append(InteractionFlag{QStringLiteral("warfarin"), QStringLiteral("pregnancy"), {}, {}, true, true});
    EXPECT_FALSE(r.isEmpty());
    r.flags.clear();
    r.pairs.append(InteractionPair{});
    EXPECT_FALSE(r.isEmpty());
}

TEST(InteractionPair, JsonCarriesTheBareSeverityAndGradeNames)
{
    InteractionPair p;
    p.drugAGeneric = QStringLiteral("aspirin");
    p.drugBGeneric = QStringLiteral("warfarin");
    p.severity = DdiSeverity::major;
    p.mechanism = {{QStringLiteral("en"), QStringLiteral("m")}, {QStringLiteral("bn"), QStringLiteral("ম")}};
    p.evidenceGrade = EvidenceGrade::expert_opinion;
    p.confidence = 0.8;
    p.alternatives = {QStringLiteral("clopidogrel")};
    const QJsonObject o = p.toJson();
    EXPECT_EQ(o.size(), 12);
    EXPECT_EQ(o["severity"].toString(), QStringLiteral("major"));
    EXPECT_EQ(o["evidence_grade"].toString(), QStringLiteral("expert_opinion"));
    EXPECT_EQ(o["mechanism"].toObject()["bn"].toString(), QStringLiteral("ম"));
    EXPECT_TRUE(o["onset"].isNull());
    EXPECT_EQ(o["confidence"].toDouble(), 0.8);
    EXPECT_EQ(o["alternatives"].toArray().size(), 1);
}
