#include "models/investigation/investigation_adapters.h"
#include "models/investigation/investigation_result.h"
#include "models/sync/record_bytes.h"

#include "support/test_support.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace orvanta;
using hoardex::HoardexValue;
using test::Bytes;

namespace {

const QString kDash = QStringLiteral("\u2014");
const QDateTime kVisit(QDate(2024, 3, 5), QTime(14, 30), Qt::LocalTime);
const QDateTime kEntered = QDateTime::fromMSecsSinceEpoch(1709650000000, Qt::UTC);

hoardex::HoardexImpl &registry()
{
    static hoardex::HoardexImpl engine;
    registerInvestigationAdapters(engine);
    return engine;
}

std::shared_ptr<QuantitativeLabPayload> lab(const QString &raw, std::optional<QString> unit = std::nullopt)
{
    auto p = std::make_shared<QuantitativeLabPayload>();
    p->rawValueText = raw;
    p->enteredUnit = unit;
    p->flagTier = QStringLiteral("normal");
    return p;
}

std::shared_ptr<GenericNotePayload> note(const QString &text)
{
    auto p = std::make_shared<GenericNotePayload>();
    p->text = text;
    return p;
}

InvestigationResult::Init baseInit(std::shared_ptr<InvestigationPayload> payload)
{
    InvestigationResult::Init in;
    in.resultId = QStringLiteral("r1");
    in.patientId = QStringLiteral("P1");
    in.category = QStringLiteral("quantitative_lab");
    in.canonicalTestKey = QStringLiteral("hb");
    in.rawName = QStringLiteral("Hemoglobin");
    in.payload = std::move(payload);
    in.timestamp = kVisit;
    in.enteredAt = kEntered;
    in.sourceWire = QStringLiteral("manual_entry");
    return in;
}

std::shared_ptr<InvestigationResult> make(InvestigationResult::Init in)
{
    return std::make_shared<InvestigationResult>(std::move(in));
}

QJsonObject parse(const char *json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

} // namespace

TEST(InvestigationEnums, WireTextsAndFallbacks)
{
    EXPECT_EQ(fromWire<InvestigationFlagTier>(QStringLiteral("Critical")), InvestigationFlagTier::unflagged);
    EXPECT_EQ(fromWire<InvestigationFlagTier>(QStringLiteral("critical")), InvestigationFlagTier::critical);
    EXPECT_EQ(fromWire<InvestigationCategory>(std::nullopt), InvestigationCategory::other);
    for (const char *t : {"", "Imaging", "lab", " imaging"})
        EXPECT_EQ(fromWire<InvestigationCategory>(QString::fromLatin1(t)), InvestigationCategory::other) << t;
    EXPECT_EQ(fromWire<InvestigationCategory>(QStringLiteral("body_fluid_analysis")),
              InvestigationCategory::bodyFluidAnalysis);
    EXPECT_EQ(fromWire<InvestigationSource>(QStringLiteral("x")), InvestigationSource::manualEntry);
    EXPECT_EQ(fromWire<InvestigationSource>(QStringLiteral("uploaded_pending_ocr")),
              InvestigationSource::uploadedPendingOcr);
    EXPECT_EQ(wireEnumText(InvestigationSource::manualEntry), QStringLiteral("InvestigationSource.manualEntry"));
    EXPECT_EQ(fromWire<ImagingModality>(QStringLiteral("X-ray")), ImagingModality::other);
    EXPECT_EQ(fromWire<ImagingModality>(QStringLiteral("MRI")), ImagingModality::other);
    EXPECT_EQ(fromWire<ImagingModality>(QStringLiteral("functional_mri")), ImagingModality::functionalMri);
    EXPECT_EQ(imagingModalityLabel(ImagingModality::spectCt), QStringLiteral("SPECT-CT"));
    // Every value's wire text reads back as that value.
    for (const auto &e : WireEnumTraits<InvestigationCategory>::kEntries)
        EXPECT_EQ(fromWire<InvestigationCategory>(wireOf(e.value)), e.value);
    for (const auto &e : WireEnumTraits<ImagingModality>::kEntries)
        EXPECT_EQ(fromWire<ImagingModality>(wireOf(e.value)), e.value);
}

TEST(InvestigationPayload, SummariesAndEmptiness)
{
    auto imaging = std::make_shared<ImagingPayload>();
    imaging->modalityWire = QStringLiteral("usg");
    imaging->technique = QStringLiteral("B-mode");
    imaging->bodyRegion = QStringLiteral("Abdomen");
    auto imagingImpression = std::make_shared<ImagingPayload>(*imaging);
    imagingImpression->impression = QStringLiteral("  Normal study ");
    auto imagingFindings = std::make_shared<ImagingPayload>(*imaging);
    imagingFindings->impression = QStringLiteral("   ");
    imagingFindings->findings = QStringLiteral("Fatty liver");
    auto histo = std::make_shared<HistopathologyPayload>();
    histo->grossDescription = QStringLiteral("2 cm nodule");
    auto cyto = std::make_shared<CytologyPayload>();
    cyto->reportingCategory = QStringLiteral("Bethesda II");
    auto cytoDiagnosis = std::make_shared<CytologyPayload>(*cyto);
    cytoDiagnosis->diagnosis = QStringLiteral(" Benign ");
    auto ihc = std::make_shared<ImmunohistochemistryPayload>();
    auto ihcMarkers = std::make_shared<ImmunohistochemistryPayload>();
    auto er = std::make_shared<IhcMarker>();
    er->markerName = QStringLiteral("ER");
    er->result = QStringLiteral("Positive");
    er->intensity = QStringLiteral("strong");
    er->percentPositive = 85.5;
    auto her2 = std::make_shared<IhcMarker>();
    her2->markerName = QStringLiteral("HER2");
    her2->result = QStringLiteral("Negative");
    auto ki67 = std::make_shared<IhcMarker>();
    ki67->markerName = QStringLiteral("Ki67");
    ki67->result = QString();
    ki67->percentPositive = -2.5;
    ihcMarkers->markers = {er, her2, ki67};
    auto procedure = std::make_shared<ProcedurePayload>();
    procedure->procedureName = QStringLiteral("Endoscopy");
    auto numericOnly = lab(QStringLiteral("  "));
    numericOnly->numericValue = 4;

    const struct
    {
        const char *name;
        std::shared_ptr<InvestigationPayload> payload;
        QString summary;
        bool empty;
    } cases[] = {
        {"lab with unit", lab("5.6", QStringLiteral("mmol/L")), QStringLiteral("5.6 mmol/L"), false},
        {"lab empty unit", lab("5.6", QString()), QStringLiteral("5.6"), false},
        {"lab no unit", lab(" 5.6"), QStringLiteral(" 5.6"), false},
        {"lab numeric only", numericOnly, QStringLiteral("  "), false},
        {"lab nothing", lab(QString()), QString(), true},
        {"imaging technique only", imaging, kDash, true},
        {"imaging impression", imagingImpression, QStringLiteral("Normal study"), false},
        {"imaging findings", imagingFindings, QStringLiteral("Fatty liver"), false},
        {"histo gross only", histo, kDash, false},
        {"cytology category only", cyto, QStringLiteral("Bethesda II"), true},
        {"cytology diagnosis", cytoDiagnosis, QStringLiteral("Benign"), false},
        {"ihc nothing", ihc, kDash, true},
        {"ihc markers", ihcMarkers, QStringLiteral("ER Positive 86%, HER2 Negative, Ki67 -3%"), false},
        {"procedure name only", procedure, kDash, true},
        {"note blank", note(QStringLiteral(" \n")), kDash, true},
        {"note", note(QStringLiteral(" Seen ")), QStringLiteral("Seen"), false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.payload->summaryText(), c.summary) << c.name;
        EXPECT_EQ(c.payload->isEmpty(), c.empty) << c.name;
    }

    auto bare = std::make_shared<IhcMarker>();
    bare->markerName = QStringLiteral("PR");
    bare->result = QString();
    EXPECT_EQ(bare->toString(), QStringLiteral("PR"));
}

TEST(InvestigationPayload, JsonForms)
{
    auto p = lab("5.6", QStringLiteral("mmol/L"));
    p->numericValue = 5.6;
    auto range = std::make_shared<AppliedReferenceRange>(QStringLiteral("mmol/L"));
    range->normalLow = 3.9;
    p->referenceRangeApplied = range;
    EXPECT_EQ(p->toJson(), parse(R"({"type": "quantitative_lab", "numericValue": 5.6, "rawValueText": "5.6",
        "enteredUnit": "mmol/L", "referenceRangeApplied": {"unit": "mmol/L", "normalLow": 3.9},
        "flagTier": "normal"})"));
    p->unitInferred = true;
    EXPECT_EQ(p->toJson().value("unitInferred"), QJsonValue(true));

    EXPECT_EQ(std::make_shared<ImmunohistochemistryPayload>()->toJson(),
              parse(R"({"type": "immunohistochemistry", "markers": []})"));
    auto imaging = std::make_shared<ImagingPayload>();
    imaging->modalityWire = QStringLiteral("ct");
    imaging->findings = QString();
    EXPECT_EQ(imaging->toJson(), parse(R"({"type": "imaging", "modality": "ct", "findings": ""})"));
    auto marker = std::make_shared<IhcMarker>();
    marker->markerName = QStringLiteral("ER");
    marker->percentPositive = 10;
    EXPECT_EQ(marker->toJson(), parse(R"({"markerName": "ER", "percentPositive": 10})"));
}

TEST(InvestigationResult, DerivedValues)
{
    auto none = make(baseInit(nullptr));
    EXPECT_EQ(none->summaryText(), kDash);
    EXPECT_EQ(none->flagTier(), InvestigationFlagTier::unflagged);
    EXPECT_FALSE(none->isAbnormal());
    EXPECT_FALSE(none->canonicalValue());
    EXPECT_FALSE(none->canonicalUnit());
    EXPECT_EQ(none->dedupeKey(), QStringLiteral("P1||hb|none||2024-03-05T00:00:00.000|manual_entry|"));

    auto hb = make(baseInit(lab("12.5", QStringLiteral("g/dL"))));
    EXPECT_EQ(hb->dedupeKey(), QStringLiteral("P1||hb|quantitative_lab||2024-03-05T00:00:00.000|manual_entry|"));
    EXPECT_EQ(hb->toString(), QStringLiteral("InvestigationResult(hb, 12.5 g/dL, 2024-03-05, manual_entry)"));

    auto panelInit = baseInit(lab("4"));
    panelInit.prescriptionId = QStringLiteral("rx9");
    std::static_pointer_cast<QuantitativeLabPayload>(panelInit.payload)->subParameterKey = QStringLiteral("ldl");
    panelInit.combinedSheetSectionIndex = 2;
    panelInit.sourceWire = QStringLiteral("ocr_extracted");
    EXPECT_EQ(make(std::move(panelInit))->dedupeKey(),
              QStringLiteral("P1|rx9|hb|quantitative_lab|ldl|2024-03-05T00:00:00.000|ocr_extracted|2"));

    const struct
    {
        const char *flag;
        InvestigationFlagTier tier;
        bool abnormal;
    } flags[] = {
        {"", InvestigationFlagTier::unflagged, false},    {"HIGH", InvestigationFlagTier::unflagged, false},
        {"borderline", InvestigationFlagTier::borderline, true}, {"critical", InvestigationFlagTier::critical, true},
        {"normal", InvestigationFlagTier::normal, false},
    };
    for (const auto &f : flags) {
        auto p = lab("1");
        p->flagTier = QString::fromLatin1(f.flag);
        p->canonicalValue = 10;
        p->canonicalUnit = QStringLiteral("g/L");
        auto r = make(baseInit(p));
        EXPECT_EQ(r->flagTier(), f.tier) << f.flag;
        EXPECT_EQ(r->isAbnormal(), f.abnormal) << f.flag;
        EXPECT_EQ(r->canonicalValue(), 10);
        EXPECT_EQ(r->canonicalUnit(), QStringLiteral("g/L"));
    }
}

TEST(InvestigationResult, Placeholders)
{
    auto manualNote = baseInit(note(QStringLiteral("Report attached")));
    EXPECT_FALSE(make(manualNote)->isFilePlaceholder());
    EXPECT_FALSE(make(manualNote)->isEmptyPlaceholder());
    manualNote.sourceWire = QStringLiteral("uploaded_pending_ocr");
    EXPECT_TRUE(make(manualNote)->isFilePlaceholder());
    EXPECT_TRUE(make(manualNote)->isEmptyPlaceholder());
    auto labPending = baseInit(lab("1"));
    labPending.sourceWire = QStringLiteral("uploaded_pending_ocr");
    EXPECT_FALSE(make(labPending)->isFilePlaceholder());

    const struct
    {
        const char *key;
        const char *rawName;
        std::shared_ptr<InvestigationPayload> payload;
        bool empty;
    } cases[] = {
        {"x", "  uPLOADED lab REPORT ", nullptr, true},
        {"x", "Unassigned report", note(QStringLiteral(" ")), true},
        {"x", "other", nullptr, true},
        {"_UPLOADED_LAB_REPORT", "Hb", nullptr, true},
        {"Other", "Hb", nullptr, true},
        {"hb", "Hb", nullptr, false},
        {"other", "Uploaded lab report", lab("12.5", QStringLiteral("g/dL")), false},
    };
    for (const auto &c : cases) {
        auto in = baseInit(c.payload);
        in.canonicalTestKey = QString::fromLatin1(c.key);
        in.rawName = QString::fromLatin1(c.rawName);
        EXPECT_EQ(make(std::move(in))->isEmptyPlaceholder(), c.empty) << c.key << " / " << c.rawName;
    }
}

TEST(InvestigationResult, JsonForm)
{
    auto fresh = make(baseInit(nullptr));
    EXPECT_EQ(fresh->toJson(), parse(R"({"resultId": "r1", "patientId": "P1", "category": "quantitative_lab",
        "canonicalTestKey": "hb", "rawName": "Hemoglobin", "timestamp": "2024-03-05T14:30:00.000",
        "enteredAt": "2024-03-05T14:46:40.000Z", "source": "manual_entry", "syncStatus": "local_only"})"));

    auto in = baseInit(note(QStringLiteral("n")));
    in.prescriptionId = QStringLiteral("rx");
    in.groupKey = QStringLiteral("cbc");
    in.enteredBy = QStringLiteral("dr");
    in.editedAt = kEntered.addSecs(60);
    in.editedBy = QStringLiteral("dr2");
    in.attachmentIds = QStringList {QStringLiteral("file:1")};
    in.ocrEngine = QStringLiteral("vision");
    in.ocrConfidence = 0.75;
    in.ocrStatus = QStringLiteral("completed");
    in.isCombinedSheetSection = true;
    in.combinedSheetSectionIndex = 1;
    in.syncStatusWire = QStringLiteral("synced");
    in.serverRecordId = QStringLiteral("srv");
    in.legacyJsonRef = QStringLiteral("rx#0");
    in.clinicianConfirmed = true;
    in.sourcePageNumber = 3;
    EXPECT_EQ(make(std::move(in))->toJson(), parse(R"({"resultId": "r1", "patientId": "P1", "prescriptionId": "rx",
        "category": "quantitative_lab", "canonicalTestKey": "hb", "rawName": "Hemoglobin", "groupKey": "cbc",
        "payload": {"type": "generic_note", "text": "n"}, "timestamp": "2024-03-05T14:30:00.000",
        "enteredAt": "2024-03-05T14:46:40.000Z", "enteredBy": "dr", "editedAt": "2024-03-05T14:47:40.000Z",
        "editedBy": "dr2", "source": "manual_entry", "attachmentIds": ["file:1"], "ocrEngine": "vision",
        "ocrConfidence": 0.75, "ocrStatus": "completed", "isCombinedSheetSection": true,
        "combinedSheetSectionIndex": 1, "syncStatus": "synced", "serverRecordId": "srv",
        "clinicianConfirmed": true, "sourcePageNumber": 3})"));
}

TEST(InvestigationResultAdapter, Bytes)
{
    auto p = std::make_shared<GenericNotePayload>();
    p->text = QStringLiteral("see file");
    auto in = baseInit(p);
    in.timestamp = kEntered;
    in.attachmentIds = QStringList {QStringLiteral("file:a")};
    in.combinedSheetSectionIndex = 4;
    auto r = make(std::move(in));

    Bytes expected;
    expected.u8(90 + 32).u8(25);
    expected.field(0).text("r1").field(1).text("P1").field(2).null().field(3).text("quantitative_lab");
    expected.field(4).text("hb").field(5).text("Hemoglobin").field(6).null();
    expected.field(7).u8(97 + 32).u8(2).field(0).text("see file").field(1).null();
    expected.field(8).dateTime(kEntered).field(9).dateTime(kEntered).field(10).null().field(11).null();
    expected.field(12).null().field(13).text("manual_entry").field(14).textList({QStringLiteral("file:a")});
    expected.field(15).null().field(16).null().field(17).null().field(18).boolean(false).field(19).integer(4);
    expected.field(20).text("local_only").field(21).null().field(22).null().field(23).boolean(false);
    expected.field(24).null();
    const QByteArray written = test::encode(registry(), HoardexValue(r));
    EXPECT_EQ(written.toHex(' ').toStdString(), expected.bytes().toHex(' ').toStdString());

    // Field 14 may be missing (empty list); field 18 may not.
    auto without = [&](int skip) {
        Bytes b;
        b.u8(90 + 32).u8(10);
        b.field(0).text("r").field(1).text("P").field(3).text("imaging").field(4).text("k").field(5).text("n");
        b.field(8).dateTime(kEntered).field(9).dateTime(kEntered).field(13).text("manual_entry");
        if (skip != 18)
            b.field(18).boolean(false);
        else
            b.field(99).boolean(false);
        b.field(20).text("pending_sync");
        return b;
    };
    Bytes ok = without(14);
    ok.field(23).boolean(true);
    QByteArray okBytes = ok.bytes();
    okBytes[1] = char(11);
    auto back = test::decode(registry(), okBytes).as<InvestigationResult>();
    EXPECT_TRUE(back->attachmentIds().isEmpty());
    EXPECT_FALSE(back->payload());
    EXPECT_EQ(back->syncStatusWire, QStringLiteral("pending_sync"));
    EXPECT_TRUE(back->clinicianConfirmed);

    Bytes noFlag = without(18);
    noFlag.field(23).boolean(true);
    QByteArray noFlagBytes = noFlag.bytes();
    noFlagBytes[1] = char(11);
    EXPECT_THROW(test::decode(registry(), noFlagBytes), hoardex::HoardexTypeError);

    // A record that is not a payload in field 7.
    Bytes wrongPayload = without(14);
    wrongPayload.field(23).boolean(true).field(7).u8(99 + 32).u8(1).field(0).text("ER");
    QByteArray wrongBytes = wrongPayload.bytes();
    wrongBytes[1] = char(12);
    EXPECT_THROW(test::decode(registry(), wrongBytes), hoardex::HoardexTypeError);
}

TEST(InvestigationResultAdapter, PayloadBytes)
{
    auto p = lab("5.6", QStringLiteral("mmol/L"));
    p->numericValue = 5.6;
    auto range = std::make_shared<AppliedReferenceRange>(QStringLiteral("mmol/L"));
    p->referenceRangeApplied = range;
    Bytes expected;
    expected.u8(91 + 32).u8(10).field(0).number(5.6).field(1).text("5.6").field(2).text("mmol/L");
    expected.field(3).null().field(4).null();
    expected.field(5).u8(98 + 32).u8(13).field(0).text("mmol/L");
    for (int i = 1; i <= 12; ++i)
        expected.field(i).null();
    expected.field(6).text("normal").field(7).null().field(8).null().field(9).boolean(false);
    EXPECT_EQ(test::encode(registry(), HoardexValue(p)).toHex(' ').toStdString(),
              expected.bytes().toHex(' ').toStdString());

    auto ihc = std::make_shared<ImmunohistochemistryPayload>();
    auto er = std::make_shared<IhcMarker>();
    er->markerName = QStringLiteral("ER");
    er->percentPositive = 90;
    ihc->markers = {er};
    Bytes ihcBytes;
    ihcBytes.u8(95 + 32).u8(3).field(0).u8(10).u32(1);
    ihcBytes.u8(99 + 32).u8(4).field(0).text("ER").field(1).null().field(2).null().field(3).number(90);
    ihcBytes.field(1).null().field(2).null();
    EXPECT_EQ(test::encode(registry(), HoardexValue(ihc)).toHex(' ').toStdString(),
              ihcBytes.bytes().toHex(' ').toStdString());
    auto back = test::decode(registry(), ihcBytes.bytes()).as<ImmunohistochemistryPayload>();
    ASSERT_EQ(back->markers.size(), 1);
    EXPECT_EQ(back->markers[0]->percentPositive, 90);

    // Required fields of the payloads.
    Bytes labWithoutFlag;
    labWithoutFlag.u8(91 + 32).u8(2).field(1).text("5").field(9).boolean(false);
    EXPECT_THROW(test::decode(registry(), labWithoutFlag.bytes()), hoardex::HoardexTypeError);
    Bytes ihcWithoutMarkers;
    ihcWithoutMarkers.u8(95 + 32).u8(1).field(1).text("x");
    EXPECT_THROW(test::decode(registry(), ihcWithoutMarkers.bytes()), hoardex::HoardexTypeError);
    Bytes imagingWithoutModality;
    imagingWithoutModality.u8(92 + 32).u8(1).field(2).text("x");
    EXPECT_THROW(test::decode(registry(), imagingWithoutModality.bytes()), hoardex::HoardexTypeError);
}

TEST(InvestigationResultAdapter, EveryPayloadRoundTripsThroughABox)
{
    test::TempDir dir;
    hoardex::HoardexImpl engine;
    engine.init(dir.path());
    registerInvestigationAdapters(engine);

    auto labPayload = lab("7.1", QStringLiteral("%"));
    labPayload->numericValue = 7.1;
    labPayload->canonicalUnit = QStringLiteral("%");
    labPayload->canonicalValue = 7.1;
    labPayload->subParameterKey = QStringLiteral("hba1c");
    labPayload->note = QStringLiteral("fasting");
    labPayload->unitInferred = true;
    labPayload->flagTier = QStringLiteral("high");
    auto range = std::make_shared<AppliedReferenceRange>(QStringLiteral("%"));
    range->normalHigh = 5.7;
    range->borderlineHigh = 6.4;
    range->sexUsed = QStringLiteral("F");
    range->criticalLowInclusive = false;
    labPayload->referenceRangeApplied = range;
    auto imaging = std::make_shared<ImagingPayload>();
    imaging->modalityWire = QStringLiteral("pet_ct");
    imaging->bodyRegion = QStringLiteral("Chest");
    imaging->findings = QStringLiteral("f");
    imaging->impression = QStringLiteral("i");
    imaging->commentRecommendation = QStringLiteral("c");
    imaging->technique = QStringLiteral("t");
    auto histo = std::make_shared<HistopathologyPayload>();
    histo->specimenType = QStringLiteral("s");
    histo->margins = QStringLiteral("clear");
    histo->staging = QStringLiteral("pT1");
    auto cyto = std::make_shared<CytologyPayload>();
    cyto->specimenSite = QStringLiteral("thyroid");
    cyto->adequacy = QStringLiteral("adequate");
    auto ihc = std::make_shared<ImmunohistochemistryPayload>();
    auto marker = std::make_shared<IhcMarker>();
    marker->markerName = QStringLiteral("HER2");
    marker->result = QStringLiteral("2+");
    marker->intensity = QStringLiteral("moderate");
    ihc->markers = {marker};
    ihc->interpretation = QStringLiteral("equivocal");
    auto procedure = std::make_shared<ProcedurePayload>();
    procedure->procedureName = QStringLiteral("Colonoscopy");
    procedure->complications = QStringLiteral("none");
    auto genericNote = note(QStringLiteral("text"));
    genericNote->note = QStringLiteral("extra");

    const QList<std::shared_ptr<InvestigationPayload>> payloads {labPayload, imaging, histo, cyto, ihc, procedure,
                                                                 genericNote};
    QList<std::shared_ptr<InvestigationResult>> originals;
    {
        auto box = test::run(engine.openBox<InvestigationResult>(QStringLiteral("investigation_results")));
        int i = 0;
        for (const auto &payload : payloads) {
            auto in = baseInit(payload);
            in.resultId = QStringLiteral("r%1").arg(i++);
            in.prescriptionId = QStringLiteral("rx");
            in.groupKey = QStringLiteral("g");
            in.enteredBy = QStringLiteral("a");
            in.editedAt = kEntered.addDays(1);
            in.editedBy = QStringLiteral("b");
            in.attachmentIds = QStringList {QStringLiteral("f1"), QStringLiteral("f2")};
            in.ocrEngine = QStringLiteral("e");
            in.ocrConfidence = 0.5;
            in.ocrStatus = QStringLiteral("completed");
            in.isCombinedSheetSection = true;
            in.combinedSheetSectionIndex = 0;
            in.syncStatusWire = QStringLiteral("sync_failed");
            in.serverRecordId = QStringLiteral("s");
            in.legacyJsonRef = QStringLiteral("rx#1");
            in.clinicianConfirmed = true;
            in.sourcePageNumber = 2;
            auto r = make(std::move(in));
            originals.append(r);
            test::run(box->put(r->resultId, r));
        }
        test::run(box->close());
    }
    auto box = test::run(engine.openBox<InvestigationResult>(QStringLiteral("investigation_results")));
    for (int i = 0; i < payloads.size(); ++i) {
        auto back = box->get(QStringLiteral("r%1").arg(i));
        ASSERT_TRUE(back) << i;
        // The JSON form covers every field but the legacy reference.
        EXPECT_EQ(QJsonDocument(back->toJson()).toJson().toStdString(),
                  QJsonDocument(originals[i]->toJson()).toJson().toStdString());
        EXPECT_EQ(back->legacyJsonRef(), QStringLiteral("rx#1"));
        EXPECT_EQ(back->timestamp, kVisit);
        EXPECT_EQ(back->dedupeKey(), originals[i]->dedupeKey());
    }
    auto labBack = std::dynamic_pointer_cast<QuantitativeLabPayload>(box->get(QStringLiteral("r0"))->payload());
    ASSERT_TRUE(labBack && labBack->referenceRangeApplied);
    EXPECT_EQ(labBack->referenceRangeApplied->criticalLowInclusive, false);
    EXPECT_EQ(labBack->referenceRangeApplied->sexUsed, QStringLiteral("F"));
    EXPECT_EQ(labBack->unitInferred, true);
}

// The report payloads: field counts and the position of each field.
TEST(InvestigationResultAdapter, ReportPayloadBytes)
{
    auto imaging = std::make_shared<ImagingPayload>();
    imaging->modalityWire = QStringLiteral("usg");
    imaging->technique = QStringLiteral("t");
    auto histo = std::make_shared<HistopathologyPayload>();
    histo->commentRecommendation = QStringLiteral("c");
    auto cyto = std::make_shared<CytologyPayload>();
    cyto->reportingCategory = QStringLiteral("r");
    auto procedure = std::make_shared<ProcedurePayload>();
    procedure->complications = QStringLiteral("x");

    // Type id, field count, and the one filled index with its text; every other index null.
    const struct
    {
        std::shared_ptr<InvestigationPayload> payload;
        int typeId;
        int count;
        int filled;
        const char *text;
    } cases[] = {
        {imaging, 92, 6, 5, "t"},
        {histo, 93, 7, 6, "c"},
        {cyto, 94, 6, 4, "r"},
        {procedure, 96, 5, 3, "x"},
    };
    for (const auto &c : cases) {
        Bytes expected;
        expected.u8(c.typeId + 32).u8(c.count);
        for (int i = 0; i < c.count; ++i) {
            expected.field(i);
            if (i == c.filled)
                expected.text(QString::fromLatin1(c.text));
            else if (c.typeId == 92 && i == 0)
                expected.text("usg");
            else
                expected.null();
        }
        const QByteArray written = test::encode(registry(), HoardexValue(c.payload));
        EXPECT_EQ(written.toHex(' ').toStdString(), expected.bytes().toHex(' ').toStdString()) << c.typeId;
        EXPECT_EQ(test::decode(registry(), written).as<InvestigationPayload>()->toJson(), c.payload->toJson());
    }
}
