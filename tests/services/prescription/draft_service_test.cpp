// Drafts: owner keys, the meaningful-work test, the doctor's encrypted box, and the move of
// the clear-text preference drafts of earlier versions.
#include "prescription_records_fixture.h"

#include "models/prescription/clinical_data.h"
#include "services/config/preferences.h"
#include "services/prescription/draft_service.h"
#include "support/log_capture.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace orvanta;
using namespace orvanta::test;

namespace {

const QString kStockPhrase = QStringLiteral("টেস্ট রিপোর্ট নিয়ে আসবেন");

class DraftServiceTest : public PrescriptionRecordsFixture
{
protected:
    void SetUp() override
    {
        PrescriptionRecordsFixture::SetUp();
        Preferences::useFileForTesting(dir.file(QStringLiteral("prefs.ini")));
        drafts = std::make_unique<DraftService>(deps());
    }

    DraftService::Deps deps()
    {
        return {.box = doctorBox<QString>(box_names::kPrescriptionDrafts),
                .doctorId = signedInDoctor(),
                .followUpPhraseToApply = [this] { return phrase; },
                .legacyPreferences = &Preferences::instance()};
    }

    // A draft as the workspace writes it (schema 2), with nothing filled in but the stock
    // follow-up phrase.
    static QJsonObject blankDraft()
    {
        return QJsonObject{{"schemaVersion", 2},
                           {"patientName", ""},
                           {"patientId", ""},
                           {"internalPatientId", QJsonValue::Null},
                           {"patientAge", "34 Y"},
                           {"patientGender", "Female"},
                           {"patientPhone", QJsonValue::Null},
                           {"patientAddress", "Mirpur"},
                           {"patientBloodGroup", "B+"},
                           {"clinicalData", ClinicalData{}.toJson()},
                           {"medicines", QJsonArray{}},
                           {"adviceList", QJsonArray{}},
                           {"referralText", ""},
                           {"referralSelectionsJson", QJsonValue::Null},
                           {"followUpDate", QJsonValue::Null},
                           {"followUpDateString", QJsonValue::Null},
                           {"followUpItems", QJsonArray{kStockPhrase}},
                           {"discountEnabled", false},
                           {"discountAmount", "50"},
                           {"savedAt", "2026-03-14T09:30:00.000"}};
    }

    static QJsonObject with(QJsonObject draft, const QString &key, const QJsonValue &value)
    {
        draft.insert(key, value);
        return draft;
    }
    static QJsonObject withClinical(const QString &key, const QJsonValue &value)
    {
        QJsonObject clinical = ClinicalData{}.toJson();
        clinical.insert(key, value);
        return with(blankDraft(), "clinicalData", clinical);
    }

    static QJsonObject patientDraft(const QString &name, const QString &displayId, const QJsonValue &internalId)
    {
        QJsonObject d = with(blankDraft(), "patientName", name);
        d.insert("patientId", displayId);
        d.insert("internalPatientId", internalId);
        return d;
    }

    std::shared_ptr<hoardex::Box<QString>> box42()
    {
        return run(doctorBox<QString>(box_names::kPrescriptionDrafts).open(QStringLiteral("42")));
    }

    static QString json(const QJsonObject &o)
    {
        return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
    }

    std::optional<QString> phrase = kStockPhrase;
    std::unique_ptr<DraftService> drafts;
};

TEST_F(DraftServiceTest, OwnerKeysAndEntryNames)
{
    EXPECT_EQ(DraftService::keyFor(std::nullopt), "rx_draft");
    EXPECT_EQ(DraftService::keyFor(QString()), "rx_draft");
    EXPECT_EQ(DraftService::keyFor(QString("   ")), "rx_draft");
    EXPECT_EQ(DraftService::keyFor(QString(" P-12 ")), "rx_draft::P-12");

    EXPECT_EQ(DraftService::ownerKeyFrom(QString(" P7 "), QString("  ")), "P7");
    EXPECT_EQ(DraftService::ownerKeyFrom(QString("P7"), QString(" int-1 ")), "int-1");
    EXPECT_EQ(DraftService::ownerKeyFrom(QString(" "), std::nullopt), std::nullopt);

    EXPECT_EQ(DraftService::ownerKeyCandidates("P7", QString("int-1")), (QStringList{"int-1", "P7"}));
    EXPECT_EQ(DraftService::ownerKeyCandidates("P7", QString("P7")), QStringList{"P7"});
    EXPECT_EQ(DraftService::ownerKeyCandidates(" P7 ", QString(" ")), QStringList{"P7"});
    EXPECT_TRUE(DraftService::ownerKeyCandidates("", std::nullopt).isEmpty());

    EXPECT_EQ(DraftService::ownerKeyOfDraft(QJsonObject{{"patientId", 12345}, {"internalPatientId", QJsonValue::Null}}),
              "12345");
}

TEST_F(DraftServiceTest, MeaningfulWork)
{
    const QJsonObject clinicalCamelCase{{"chiefComplaint", "Fever"}};
    const struct
    {
        const char *what;
        QJsonObject draft;
        bool meaningful;
    } cases[] = {
        {"an empty map", QJsonObject{}, false},
        {"a blank workspace with the stock follow-up", blankDraft(), false},
        {"a name of blanks", with(blankDraft(), "patientName", "   "), false},
        {"a patient name", with(blankDraft(), "patientName", "Rahima Khatun"), true},
        {"a phone", with(blankDraft(), "patientPhone", "01711000000"), true},
        {"an empty medicine list", with(blankDraft(), "medicines", QJsonArray{}), false},
        {"a medicine line", with(blankDraft(), "medicines", QJsonArray{QJsonObject{{"name", "Napa"}}}), true},
        {"an advice line", with(blankDraft(), "adviceList", QJsonArray{"Rest"}), true},
        {"a referral", with(blankDraft(), "referralText", "Cardiology"), true},
        {"the discount switched on", with(blankDraft(), "discountEnabled", true), true},
        {"a follow-up date", with(blankDraft(), "followUpDate", "2026-03-21T00:00:00.000"), true},
        {"a follow-up text", with(blankDraft(), "followUpDateString", "7|দিন"), true},
        {"a second follow-up item", with(blankDraft(), "followUpItems", QJsonArray{kStockPhrase, "CBC"}), true},
        {"another follow-up item", with(blankDraft(), "followUpItems", QJsonArray{"CBC"}), true},
        {"blank follow-up items", with(blankDraft(), "followUpItems", QJsonArray{" ", ""}), false},
        // The workspace writes the clinical data with ClinicalData's snake_case keys.
        {"a chief complaint", withClinical("chief_complaint", "Fever"), true},
        {"a systemic enquiry", withClinical("systemic_enquiry", "Normal"), true},
        {"a treatment plan", withClinical("treatment_plan", "Admit"), true},
        {"an OT note", withClinical("ot_notes", "Appendicectomy"), true},
        {"a blank section", withClinical("chief_complaint", "  "), false},
        {"structured diagnoses", withClinical("diagnosis_data", QJsonArray{QJsonObject{{"name", "Dengue"}}}), true},
        {"structured risk factors", withClinical("risk_factor_data", QJsonArray{QJsonObject{{"name", "Smoker"}}}),
         true},
        {"a past report", withClinical("past_report_data", QJsonArray{QJsonObject{{"label", "CBC"}}}), true},
        {"examination findings", withClinical("examination_data", QJsonObject{{"bp", "120/80"}}), true},
        {"an empty examination", withClinical("examination_data", QJsonObject{}), false},
        {"clinical data of an earlier version", with(blankDraft(), "clinicalData", clinicalCamelCase), true},
        {"a section text at the top level", with(blankDraft(), "diagnosis", "Dengue"), true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(drafts->hasMeaningfulContent(c.draft), c.meaningful) << c.what;

    // With no default phrase chosen, the stock phrase is the doctor's own choice.
    phrase.reset();
    EXPECT_TRUE(drafts->hasMeaningfulContent(blankDraft()));
    EXPECT_TRUE(drafts->isStockFollowUpOnly(std::nullopt, QString(" "), QJsonArray{}));
}

TEST_F(DraftServiceTest, ADraftComesBackExactlyAsSavedAndIsClearedOnRequest)
{
    QJsonObject draft = patientDraft("Rahima Khatun", "P0012345", "int-7");
    draft.insert("medicines",
                 QJsonArray{QJsonObject{{"name", "Napa"}, {"dosage", "1+0+1"}, {"schedules", QJsonArray{}}}});
    draft.insert("clinicalData", withClinical("chief_complaint", "Fever ৩ দিন").value("clinicalData"));

    run(drafts->saveDraft(draft, QString("int-7")));
    EXPECT_TRUE(run(drafts->hasDraft(QString(" int-7 "))));
    EXPECT_EQ(run(drafts->loadDraft(QString("int-7"))), draft);
    EXPECT_EQ(run(drafts->loadDraftForPatient("P0012345", QString("int-7"))), draft);
    EXPECT_EQ(run(drafts->loadDraftForPatient("P0099999", QString("int-8"))), std::nullopt) << "another patient's";

    run(drafts->clearDraft(QString("int-7")));
    EXPECT_FALSE(run(drafts->hasDraft(QString("int-7"))));
    EXPECT_EQ(run(drafts->loadDraft(QString("int-7"))), std::nullopt);
}

TEST_F(DraftServiceTest, ADraftSavedUnderTheDisplayIdMovesUnderTheInternalIdOnceItExists)
{
    const QJsonObject draft = patientDraft("Rahima Khatun", "P0012345", QJsonValue::Null);
    run(drafts->saveDraft(draft, QString("P0012345")));

    EXPECT_EQ(run(drafts->loadDraftForPatient("P0012345", QString("int-7"))), draft);
    EXPECT_TRUE(box42()->containsKey(QStringLiteral("rx_draft::int-7")));
    EXPECT_FALSE(box42()->containsKey(QStringLiteral("rx_draft::P0012345")));

    // Without any id the owner-less entry is read.
    const QJsonObject anonymous = with(blankDraft(), "medicines", QJsonArray{QJsonObject{{"name", "Napa"}}});
    run(drafts->saveDraft(anonymous, QString(" ")));
    EXPECT_EQ(run(drafts->loadDraftForPatient(" ", QString())), anonymous);
}

TEST_F(DraftServiceTest, ADraftSurvivesTheProgramStoppingBeforeTheSave)
{
    const QJsonObject draft = patientDraft("Rahima Khatun", "P0012345", "int-7");
    run(drafts->saveDraft(draft, QString("int-7")));
    // As after a kill: nothing of the box is left in memory.
    run(box42()->close());
    DraftService afterRestart(deps());
    EXPECT_EQ(run(afterRestart.loadDraftForPatient("P0012345", QString("int-7"))), draft);
}

TEST_F(DraftServiceTest, DraftsAreEncryptedAndTheDoctorsOwn)
{
    run(drafts->saveDraft(patientDraft("Rahima Khatun", "P0012345", "int-7"), QString("int-7")));
    const QByteArray bytes = filesBeginningWith("prescription_drafts_user_42.");
    EXPECT_FALSE(bytes.isEmpty());
    EXPECT_FALSE(bytes.contains("Rahima Khatun"));
    EXPECT_FALSE(bytes.contains("P0012345"));

    doctor.begin(QStringLiteral("77"));
    EXPECT_FALSE(run(drafts->hasDraft(QString("int-7"))));
    EXPECT_EQ(run(drafts->loadDraftForPatient("P0012345", QString("int-7"))), std::nullopt);
}

TEST_F(DraftServiceTest, WithoutASignedInDoctorNothingIsStored)
{
    LogCapture log;
    doctor.end();
    run(drafts->saveDraft(patientDraft("Rahima Khatun", "P0012345", "int-7"), QString("int-7")));
    EXPECT_EQ(run(drafts->loadDraft(QString("int-7"))), std::nullopt);
    EXPECT_FALSE(run(drafts->hasDraft(QString("int-7"))));
    EXPECT_TRUE(log.text().contains("DraftService: failed to save draft — no signed-in doctor"));
    EXPECT_TRUE(QDir(dir.path()).entryList({"prescription_drafts*"}, QDir::Files).isEmpty());
    EXPECT_FALSE(Preferences::instance().containsKey("rx_draft::int-7"));
}

TEST_F(DraftServiceTest, AStoredTextThatIsNotAMapLoadsAsNoneAndStays)
{
    LogCapture log;
    run(box42()->put(QStringLiteral("rx_draft::int-7"), QStringLiteral("[1,2]")));
    EXPECT_EQ(run(drafts->loadDraft(QString("int-7"))), std::nullopt);
    EXPECT_TRUE(log.text().contains("DraftService: failed to load draft — "));
    EXPECT_TRUE(box42()->containsKey(QStringLiteral("rx_draft::int-7")));
}

// Earlier versions kept drafts in the clear preferences, shared by every doctor.
TEST_F(DraftServiceTest, PreferenceDraftsMoveIntoTheEncryptedBoxOnceAndLeaveThePreferences)
{
    auto &prefs = Preferences::instance();
    const QJsonObject owned = patientDraft("Rahima Khatun", "P0012345", "int-7");
    const QJsonObject ownerless = patientDraft("Karim Mia", "P0099999", QJsonValue::Null);
    prefs.setString("rx_draft::int-7", json(owned));
    prefs.setString("rx_draft", json(ownerless));
    prefs.setString("rx_draft_note", "unrelated");

    EXPECT_EQ(run(drafts->migrateLegacyDraft()), "P0099999");

    EXPECT_FALSE(prefs.containsKey("rx_draft::int-7"));
    EXPECT_FALSE(prefs.containsKey("rx_draft"));
    EXPECT_TRUE(prefs.containsKey("rx_draft_note"));
    QFile ini(dir.file("prefs.ini"));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray iniBytes = ini.readAll();
    EXPECT_FALSE(iniBytes.contains("Rahima")) << "no patient left in the clear";
    EXPECT_FALSE(iniBytes.contains("Karim"));

    EXPECT_EQ(run(drafts->loadDraft(QString("int-7"))), owned);
    EXPECT_EQ(run(drafts->loadDraft(QString("P0099999"))), ownerless);
    EXPECT_FALSE(run(drafts->hasDraft(std::nullopt)));

    // Once: a second run finds nothing to move.
    EXPECT_EQ(run(drafts->migrateLegacyDraft()), std::nullopt);
    EXPECT_EQ(run(drafts->loadDraft(QString("int-7"))), owned);
}

TEST_F(DraftServiceTest, MovingNeverOverwritesADraftAlreadyInTheBox)
{
    auto &prefs = Preferences::instance();
    const QJsonObject newer = patientDraft("Rahima Khatun", "P0012345", "int-7");
    run(drafts->saveDraft(newer, QString("int-7")));
    prefs.setString("rx_draft::int-7", json(patientDraft("Rahima (old)", "P0012345", "int-7")));
    // An owner-less draft whose owner already has one stays where it is.
    const QJsonObject ownerless = patientDraft("Rahima (older)", "P0012345", "int-7");
    run(drafts->saveDraft(ownerless, std::nullopt));

    EXPECT_EQ(run(drafts->migrateLegacyDraft()), std::nullopt);
    EXPECT_EQ(run(drafts->loadDraft(QString("int-7"))), newer);
    EXPECT_EQ(run(drafts->loadDraft(std::nullopt)), ownerless);
    EXPECT_FALSE(prefs.containsKey("rx_draft::int-7"));
}

TEST_F(DraftServiceTest, WithoutASignedInDoctorThePreferenceDraftsStayWhereTheyAre)
{
    auto &prefs = Preferences::instance();
    prefs.setString("rx_draft::int-7", json(patientDraft("Rahima Khatun", "P0012345", "int-7")));
    doctor.end();
    EXPECT_EQ(run(drafts->migrateLegacyDraft()), std::nullopt);
    EXPECT_TRUE(prefs.containsKey("rx_draft::int-7"));
}

} // namespace
