#include "models/ai/scribe_feedback.h"
#include "models/ai/scribe_models.h"
#include "models/ai/scribe_session.h"
#include "models/ai/suggestion_feedback.h"
#include "models/sync/record_bytes.h"

#include "hoardex/crypto/hoardex_aes_cipher.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::scribe_models;
using hoardex::HoardexValue;
using orvanta::test::Bytes;

namespace {

const QDateTime kT0 = QDateTime::fromMSecsSinceEpoch(1765000000000, Qt::UTC);

hoardex::HoardexImpl &registry()
{
    static hoardex::HoardexImpl engine;
    registerAdapterOnce<ScribeSessionAdapter>(engine);
    registerAdapterOnce<ScribeFeedbackAdapter>(engine);
    registerAdapterOnce<SuggestionFeedbackAdapter>(engine);
    return engine;
}

} // namespace

TEST(ScribeFeedbackAdapter, WritesSixNumberedFieldsAndReadsDefaults)
{
    auto fb = std::make_shared<ScribeFeedback>();
    fb->sessionId = QStringLiteral("scribe_1");
    fb->timestamp = kT0;
    fb->section = QStringLiteral("diagnosis");
    fb->scribeLine = QStringLiteral("HTN");
    fb->correctedLine = QStringLiteral("Essential hypertension");
    fb->diagnoses = {QStringLiteral("HTN")};

    Bytes expected;
    expected.u8(78 + 32).u8(6);
    expected.field(0).text("scribe_1").field(1).dateTime(kT0).field(2).text("diagnosis");
    expected.field(3).text("HTN").field(4).text("Essential hypertension").field(5).textList({"HTN"});
    EXPECT_EQ(test::encode(registry(), HoardexValue(fb)).toHex(' ').toStdString(),
              expected.bytes().toHex(' ').toStdString());

    // Nothing stored: every default, the time being the time of reading.
    Bytes none;
    none.u8(78 + 32).u8(0);
    const QDateTime before = QDateTime::currentDateTime();
    auto empty = test::decode(registry(), none.bytes()).as<ScribeFeedback>();
    EXPECT_EQ(empty->sessionId, QStringLiteral(""));
    EXPECT_GE(empty->timestamp, before);
    EXPECT_TRUE(empty->diagnoses.isEmpty());

    // A value of another kind still fails although the field has a default.
    Bytes wrong;
    wrong.u8(78 + 32).u8(1).field(2).integer(4);
    EXPECT_THROW(test::decode(registry(), wrong.bytes()), hoardex::HoardexTypeError);
}

TEST(ScribeSessionAdapter, RoundTripsThroughAnEncryptedBox)
{
    test::TempDir dir;
    hoardex::HoardexImpl engine;
    engine.init(dir.path());
    registerAdapterOnce<ScribeSessionAdapter>(engine);
    registerAdapterOnce<SuggestionFeedbackAdapter>(engine);
    auto cipher = std::make_shared<hoardex::HoardexAesCipher>(QByteArray(32, '\x11'));

    auto s = std::make_shared<ScribeSession>(QStringLiteral("scribe_1765000000000000"), QStringLiteral("p-7"),
                                             QStringLiteral("Rahima Begum"), kT0, kT0.addSecs(30),
                                             QStringLiteral("Session 2"), QStringLiteral("bengali"));
    s->audioPath = QStringLiteral("/rec/a.wav");
    s->audioMimeType = QStringLiteral("audio/wav");
    s->durationSeconds = 312;
    s->transcriptJson = QStringLiteral(R"({"detected_language":"bn","turns":[]})");
    s->noteJson = QStringLiteral("{}");
    s->chunkPaths = {QStringLiteral("/rec/a.wav"), QStringLiteral("/rec/b.wav")};
    s->storageDirOverride = QStringLiteral("/rec");
    s->isEdited = true;
    s->variantsJson = {QStringLiteral("{\"v\":1}")};

    auto sf = std::make_shared<SuggestionFeedback>();
    sf->id = QStringLiteral("1765000000000000_Metformin");
    sf->timestamp = kT0;
    sf->kind = QStringLiteral("medicine");
    sf->suggestion = QStringLiteral("Metformin");
    sf->contextKey = QStringLiteral("polyuria|t2dm");
    sf->complaints = {QStringLiteral("Polyuria")};
    sf->diagnoses = {QStringLiteral("T2DM")};
    {
        auto box = test::run(engine.openBox<ScribeSession>(QStringLiteral("scribe_sessions"), cipher));
        auto fbBox = test::run(engine.openBox<SuggestionFeedback>(QStringLiteral("suggestion_feedback"), cipher));
        test::run(box->put(s->id, s));
        test::run(fbBox->put(0, sf));
        test::run(box->close());
        test::run(fbBox->close());
    }
    auto box = test::run(engine.openBox<ScribeSession>(QStringLiteral("scribe_sessions"), cipher));
    auto back = box->get(s->id);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->patientId, s->patientId);
    EXPECT_EQ(back->patientName, s->patientName);
    EXPECT_EQ(back->createdAt, kT0);
    EXPECT_EQ(back->updatedAt, kT0.addSecs(30));
    EXPECT_EQ(back->title, s->title);
    EXPECT_EQ(back->language, s->language);
    EXPECT_EQ(back->audioPath, s->audioPath);
    EXPECT_EQ(back->audioMimeType, s->audioMimeType);
    EXPECT_EQ(back->durationSeconds, 312);
    EXPECT_EQ(back->transcriptJson, s->transcriptJson);
    EXPECT_EQ(back->noteJson, s->noteJson);
    EXPECT_EQ(back->chunkPaths, s->chunkPaths);
    EXPECT_EQ(back->storageDirOverride, s->storageDirOverride);
    EXPECT_TRUE(back->isEdited);
    EXPECT_EQ(back->variantsJson, s->variantsJson);

    auto fbBox = test::run(engine.openBox<SuggestionFeedback>(QStringLiteral("suggestion_feedback"), cipher));
    auto fb = fbBox->get(0);
    ASSERT_TRUE(fb);
    EXPECT_EQ(fb->id, sf->id);
    EXPECT_EQ(fb->kind, sf->kind);
    EXPECT_EQ(fb->suggestion, sf->suggestion);
    EXPECT_FALSE(fb->accepted);
    EXPECT_EQ(fb->contextKey, sf->contextKey);
    EXPECT_EQ(fb->complaints, sf->complaints);
    EXPECT_EQ(fb->diagnoses, sf->diagnoses);
}

TEST(ScribeSessionAdapter, OlderEntriesAndRequiredFields)
{
    // Only the three required fields; the chunk list holds numbers from an older writer.
    Bytes old;
    old.u8(77 + 32).u8(4).field(0).text("scribe_1").field(3).dateTime(kT0).field(4).dateTime(kT0);
    old.field(12).u8(10).u32(3).text("a.wav").integer(2).null();
    auto s = test::decode(registry(), old.bytes()).as<ScribeSession>();
    EXPECT_EQ(s->title, QStringLiteral(""));
    EXPECT_EQ(s->language, QStringLiteral("auto"));
    EXPECT_EQ(s->durationSeconds, 0);
    EXPECT_FALSE(s->isEdited);
    EXPECT_EQ(s->chunkPaths, (QStringList{"a.wav", "2", "null"}));
    EXPECT_TRUE(s->variantsJson.isEmpty());

    Bytes noId;
    noId.u8(77 + 32).u8(2).field(3).dateTime(kT0).field(4).dateTime(kT0);
    EXPECT_THROW(test::decode(registry(), noId.bytes()), hoardex::HoardexTypeError);
    Bytes badTitle;
    badTitle.u8(77 + 32).u8(4).field(0).text("s").field(3).dateTime(kT0).field(4).dateTime(kT0).field(5).integer(1);
    EXPECT_THROW(test::decode(registry(), badTitle.bytes()), hoardex::HoardexTypeError);
}

TEST(ScribeSession, AudioNoteAndEditedTranscript)
{
    ScribeSession s(QStringLiteral("scribe_1"), std::nullopt, std::nullopt, kT0, kT0, QStringLiteral("Session 1"),
                    QStringLiteral("auto"));
    EXPECT_FALSE(s.hasAudio());
    s.audioPath = QStringLiteral("");
    EXPECT_FALSE(s.hasAudio());
    s.chunkPaths = {QStringLiteral("c1.aac")};
    EXPECT_TRUE(s.hasAudio());

    s.noteJson = QStringLiteral("{\"diagnosis\":[]}");
    s.transcriptJson = QStringLiteral("{}");
    ASSERT_TRUE(s.hasNote());
    const ScribeSession edited = s.copyWith(QStringLiteral("{\"turns\":[1]}"), kT0.addSecs(60));
    EXPECT_EQ(edited.noteJson, QStringLiteral(""));
    EXPECT_FALSE(edited.hasNote());
    EXPECT_TRUE(edited.hasTranscript());
    EXPECT_TRUE(edited.isEdited);
    EXPECT_EQ(edited.updatedAt, kT0.addSecs(60));
    EXPECT_EQ(edited.chunkPaths, s.chunkPaths);
    EXPECT_EQ(edited.title, s.title);
    EXPECT_TRUE(s.hasNote());  // the original is untouched

    SuggestionFeedback f;
    f.suggestion = QStringLiteral("CBC");
    const SuggestionFeedback again = f.copyWith(kT0);
    EXPECT_TRUE(again.accepted);
    EXPECT_EQ(again.timestamp, kT0);
    EXPECT_EQ(again.suggestion, f.suggestion);
}

TEST(ScribeModels, LanguageFromText)
{
    const std::pair<const char *, ScribeLanguage> cases[] = {
        {" Bangla ", ScribeLanguage::Bengali}, {"bn", ScribeLanguage::Bengali},   {"BENGALI", ScribeLanguage::Bengali},
        {"en", ScribeLanguage::English},       {"English", ScribeLanguage::English}, {"BANGLISH", ScribeLanguage::Mixed},
        {"mixed", ScribeLanguage::Mixed},      {"", ScribeLanguage::Auto},         {"hi", ScribeLanguage::Auto},
    };
    for (const auto &[text, language] : cases)
        EXPECT_EQ(_languageFromString(QString::fromUtf8(text)), language) << text;
    EXPECT_EQ(_languageFromString(QString()), ScribeLanguage::Auto);
    EXPECT_EQ(toName(ScribeLanguage::Mixed), QStringLiteral("mixed"));
    EXPECT_EQ(fromName(QStringLiteral("bengali")), ScribeLanguage::Bengali);
    EXPECT_EQ(fromName(QStringLiteral("Bengali")), ScribeLanguage::Auto);
}

TEST(ScribeModels, NormalizeForMatch)
{
    const std::pair<QString, QString> cases[] = {
        {"Chest-Pain", "chest pain"},
        {"fever, (3 days)", "fever 3 days"},
        {"  Headache.\n\tNausea!  ", "headache nausea"},
        {QStringLiteral("জ্বর। কাশি"), QStringLiteral("জ্বর কাশি")},
        {"a/b\\c_d\"e'f[g]{h};i:j?", "a b c d e f g h i j"},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(normalizeForMatch(in), out) << in.toStdString();
}

TEST(ScribeModels, SourceSpanAgainstTranscript)
{
    const QString corpus = normalizeForMatch(QStringLiteral(
        "Patient reports severe headache since morning with nausea. No fever. Not vomiting."));
    const std::pair<const char *, bool> cases[] = {
        {"No", true},                                    // whole, even when short
        {"Severe headache!", true},
        {"migraine", false},                             // one long token not found whole
        {"severe headache nausea dizziness", true},      // 3 of 4 tokens
        {"severe dizziness blurred nausea", false},      // 2 of 4
        {"...", false},                                  // nothing left after normalizing
        {"", false},
    };
    for (const auto &[span, expected] : cases)
        EXPECT_EQ(sourceSpanMatchesCorpus(QString::fromUtf8(span), corpus), expected) << span;
}

TEST(ScribeModels, NegationBackedByTranscript)
{
    const QString corpus = normalizeForMatch(QStringLiteral("He has cough. No fever. Walks without pain."));
    struct Case
    {
        const char *value;
        const char *span;
        bool negated;
        bool expected;
    };
    const Case cases[] = {
        {"cough", "anything at all", false, true},        // claims nothing absent
        {"No fever", "fever", false, true},               // backed by "no fever"
        {"no pain", "pain", false, true},                 // backed by "without pain"
        {"no cough", "cough", false, false},              // only "has cough" in the transcript
        {"No fever", "no fever", false, true},            // cue in the span: span must match
        {"no rash", "denies rash", false, false},         // cue in the span, span not in transcript
        {"rash", "rash", true, false},                    // marked negated, nothing backs it
        {"fever", "fever", true, true},                   // marked negated, "no fever" backs it
        {"no .", "x", false, false},                      // nothing left of the finding
    };
    for (const Case &c : cases)
        EXPECT_EQ(negationEvidenceMatches(QString::fromUtf8(c.value), QString::fromUtf8(c.span), corpus, c.negated),
                  c.expected)
            << c.value << " / " << c.span;
}
