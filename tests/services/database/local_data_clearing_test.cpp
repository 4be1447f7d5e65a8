#include "services/api/api_service.h"
#include "services/config/app_folders.h"
#include "services/config/preferences.h"
#include "services/config/secure_key_store.h"
#include "services/database/appointment_database_service.h"
#include "services/database/database_clear_service.h"
#include "services/sync/sync_poke_service.h"

#include "store_fixture.h"
#include "support/test_api.h"
#include "support/log_capture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMutex>

using namespace orvanta;
using orvanta::test::run;

namespace {

const QString kPatientName = QStringLiteral("Rahima Khatun");

using orvanta::test::LogCapture;

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

class LocalDataClearingTest : public orvanta::test::StoreFixture
{
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        AppFolders::setRootForTesting(home.path());
        buildClearing();
        LogCapture::clear();
    }

    // The clearing over the stores as they are now (after buildStores, build it again).
    void buildClearing()
    {
        _clearing = std::make_unique<DatabaseClearService>(DatabaseClearService::Deps{
            *opener, doctor, patients(), prescriptions(), appointments(), Preferences::instance(), *keys, api, poke});
    }
    DatabaseClearService &clearing() { return *_clearing; }

    void TearDown() override
    {
        _clearing.reset();
        AppFolders::setRootForTesting(QString());
        StoreFixture::TearDown();
    }

    // Patients, prescriptions, appointments and list rows of the signed-in doctor, all open.
    void fillStoresOfDoctor42()
    {
        run(patients().init());
        auto patient = std::make_shared<SavedPatient>(QStringLiteral("k1"), kPatientName, now, true);
        run(patients().box()->put(patient->id, patient));

        run(prescriptions().init());
        auto rx = std::make_shared<SavedPrescription>();
        rx->id = QStringLiteral("rx-1");
        rx->patientName = kPatientName;
        rx->patientId = QStringLiteral("P0012345");
        rx->createdAt = now;
        run(prescriptions()._boxOrNull()->put(rx->id, rx));

        Appointment a;
        a.id = 3;
        a.appointmentDate = QStringLiteral("2026-03-14");
        a.patientName = kPatientName;
        a.createdAt = now;
        a.updatedAt = now;
        run(appointments().upsertAppointment(a));
        run(appointments().saveStats({4, 1, 2, 1}));

        // A draft of a prescription not saved yet.
        auto drafts = run(opener->open<QString>(QStringLiteral("prescription_drafts_user_42")));
        run(drafts->put(QStringLiteral("rx_draft::k1"), kPatientName));

        // A plain box that repeats the name in the clear, as list rows can.
        auto list = run(opener->open<QString>(QStringLiteral("patient_list_view_user_42")));
        run(list->put(QStringLiteral("k1"), kPatientName));

        // The sync boxes keep copies of patients under review (a conflict's both sides).
        for (const char *name : {"sync_metadata_user_42", "sync_settings_user_42"}) {
            auto box = run(opener->open<QString>(QString::fromLatin1(name)));
            run(box->put(QStringLiteral("k1"), kPatientName));
        }
    }

    // Files of the store folder that still hold bytes of one of the doctor's data boxes.
    QStringList doctor42DataFiles() const
    {
        QStringList found;
        for (const QString &file : QDir(dir.path()).entryList(QDir::Files)) {
            const bool isDataBox = file.startsWith(QLatin1String("patients_user_42."))
                || file.startsWith(QLatin1String("patient_list_view_user_42."))
                || file.startsWith(QLatin1String("prescriptions_user_42."))
                || file.startsWith(QLatin1String("prescription_versions_user_42."))
                || file.startsWith(QLatin1String("prescription_drafts_user_42."))
                || file.startsWith(QLatin1String("appointments_user_42."))
                || file.startsWith(QLatin1String("appointment_stats_user_42."))
                || file.startsWith(QLatin1String("sync_metadata_user_42."))
                || file.startsWith(QLatin1String("sync_settings_user_42."));
            if (isDataBox && !file.endsWith(QLatin1String(".lock")) && QFileInfo(dir.file(file)).size() > 0)
                found.append(file);
        }
        return found;
    }

    QStringList filesContaining(const QString &root, const QString &text) const
    {
        QStringList found;
        QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile f(path);
            if (f.open(QIODevice::ReadOnly) && f.readAll().contains(text.toUtf8()))
                found.append(path);
        }
        return found;
    }

    orvanta::test::TempDir home;
    std::shared_ptr<InMemoryKeyStore> keys = std::make_shared<InMemoryKeyStore>();
    ApiService api{{orvanta::test::preferencesIn(home), *keys}};
    SyncPokeService poke{{api}};
    std::unique_ptr<DatabaseClearService> _clearing;
};

} // namespace

TEST_F(LocalDataClearingTest, SignOutLeavesNoPatientDataOfTheDoctorOnDisk)
{
    fillStoresOfDoctor42();
    // Another doctor's patients on the same machine are not ours to delete.
    auto other = run(opener->open<QString>(QStringLiteral("patients_user_77")));
    run(other->put(QStringLiteral("x"), QStringLiteral("Other doctor's patient")));
    // A copy the opener set aside earlier.
    writeFile(dir.file(QStringLiteral("patients_user_42.locked-1700000000000.hoardex")), kPatientName.toUtf8());
    // A version snapshot removed before sign-out: empty in memory, its frame still in the file.
    auto versions = run(opener->open<QString>(QStringLiteral("prescription_versions_user_42")));
    run(versions->put(QStringLiteral("rx-1"), kPatientName));
    run(versions->remove(QStringLiteral("rx-1")));
    ASSERT_EQ(versions->length(), 0);
    ASSERT_FALSE(filesContaining(dir.path(), kPatientName).isEmpty());

    run(clearing().clearUserDataOnly());

    EXPECT_EQ(doctor42DataFiles(), QStringList());
    EXPECT_EQ(filesContaining(dir.path(), kPatientName), QStringList());
    EXPECT_EQ(other->length(), 1);
    EXPECT_GT(QFileInfo(dir.file(QStringLiteral("patients_user_77.hoardex"))).size(), 0);
    EXPECT_TRUE(versions->isOpen());

    // The emptied boxes stay open and usable.
    EXPECT_TRUE(patients().isInitialized());
    EXPECT_EQ(patients().patientCount(), 0);
    EXPECT_TRUE(appointments().getAllAppointments().isEmpty());
    EXPECT_FALSE(appointments().getStats().has_value());
}

TEST_F(LocalDataClearingTest, StoresNeverOpenedInThisRunAreRemovedFromDisk)
{
    fillStoresOfDoctor42();
    // Close everything: a sign-out right after start-up, before any store was opened.
    for (const char *name :
         {"patients_user_42", "prescriptions_user_42", "appointments_user_42", "appointment_stats_user_42",
          "patient_list_view_user_42", "sync_metadata_user_42", "sync_settings_user_42"})
        run(opener->engine().getBoxWithoutCheckInternal(QString::fromLatin1(name))->close());
    buildStores();
    buildClearing();
    ASSERT_FALSE(doctor42DataFiles().isEmpty());

    LogCapture log;
    run(clearing().clearUserDataOnly());

    EXPECT_EQ(doctor42DataFiles(), QStringList());
    EXPECT_EQ(filesContaining(dir.path(), kPatientName), QStringList());
    const QStringList lines = LogCapture::lines();
    // The unopened patient store is skipped without a line; the prescription step reports the
    // store's error and the pass goes on.
    EXPECT_FALSE(lines.filter(QStringLiteral("Error clearing patients")).size());
    EXPECT_EQ(lines.filter(QStringLiteral("Error clearing prescriptions: PrescriptionDatabaseService not initialised"))
                  .size(),
              1)
        << lines.join('\n').toStdString();
}

TEST_F(LocalDataClearingTest, PassRunsInOrderAndAFailingStepEndsOnlyItself)
{
    fillStoresOfDoctor42();
    keys->entries.insert(DatabaseClearService::kScrivetLastSyncKey, QStringLiteral("123"));
    keys->entries.insert(QStringLiteral("master_key_other"), QStringLiteral("kept"));

    QStringList calls;
    using S = DatabaseClearService;
    const QStringList all = {S::kMedicineGroupsForget, S::kReferralCustomDoctors, S::kChiefComplaints, S::kDiagnoses,
                             S::kInvestigations,       S::kExaminations,          S::kMedicalAdvice,   S::kComorbidities,
                             S::kTreatmentPlans,       S::kSurgicalPlans,         S::kOtNoteProcedures, S::kRiskFactors,
                             S::kHistory,              S::kFollowUp,              S::kReferTo,         S::kDoseMemory,
                             S::kCustomMedicines,      S::kAnalytics,             S::kResearchPreload, S::kMail};
    for (const QString &name : all)
        clearing().registerOperation(name, [&calls, name]() -> QCoro::Task<void> {
            calls.append(name);
            if (name == S::kHistory || name == S::kInvestigations)
                throw std::runtime_error("catalogue box locked");
            co_return;
        });
    // The databases are already empty when the catalogue steps start.
    clearing().registerOperation(S::kMedicineGroupsForget, [&calls, this]() -> QCoro::Task<void> {
        calls.append(S::kMedicineGroupsForget);
        EXPECT_EQ(patients().patientCount(), 0);
        EXPECT_EQ(prescriptions()._boxOrNull()->length(), 0);
        EXPECT_TRUE(appointments().getAllAppointments().isEmpty());
        co_return;
    });
    // The research preload is forgotten after the keychain entry is gone.
    clearing().registerOperation(S::kResearchPreload, [&calls, this]() -> QCoro::Task<void> {
        calls.append(S::kResearchPreload);
        EXPECT_FALSE(keys->entries.contains(S::kScrivetLastSyncKey));
        co_return;
    });

    LogCapture log;
    run(clearing().clearUserDataOnly());

    // History fails: follow-up to custom medicines of its step are skipped, analytics still runs.
    // Investigations fail: the examinations of the same step are skipped.
    EXPECT_EQ(calls, (QStringList{S::kMedicineGroupsForget, S::kReferralCustomDoctors, S::kChiefComplaints,
                                  S::kDiagnoses, S::kInvestigations, S::kMedicalAdvice, S::kComorbidities,
                                  S::kTreatmentPlans, S::kSurgicalPlans, S::kOtNoteProcedures, S::kRiskFactors,
                                  S::kHistory, S::kAnalytics, S::kResearchPreload, S::kMail}));
    const QStringList lines = LogCapture::lines();
    EXPECT_EQ(lines.filter(QStringLiteral("Error clearing clinical catalog sync: catalogue box locked")).size(), 1);
    EXPECT_EQ(lines.filter(QStringLiteral("Error clearing investigation sync: catalogue box locked")).size(), 1);
    EXPECT_EQ(keys->entries.value(QStringLiteral("master_key_other")), QStringLiteral("kept"));
}

TEST_F(LocalDataClearingTest, NothingTouchesTheStoresWithoutASignedInDoctor)
{
    fillStoresOfDoctor42();
    // A shared box under the base name: must survive a clear with nobody signed in.
    auto shared = run(opener->open<QString>(QStringLiteral("patients")));
    run(shared->put(QStringLiteral("x"), QStringLiteral("y")));
    bool called = false;
    clearing().registerOperation(DatabaseClearService::kChiefComplaints, [&called]() -> QCoro::Task<void> {
        called = true;
        co_return;
    });
    keys->entries.insert(DatabaseClearService::kScrivetLastSyncKey, QStringLiteral("123"));
    const QStringList before = doctor42DataFiles();

    doctor.end();
    run(clearing().clearUserDataOnly());
    run(clearing().clearAllData());

    EXPECT_FALSE(called);
    EXPECT_EQ(doctor42DataFiles(), before);
    EXPECT_EQ(shared->length(), 1);
    EXPECT_TRUE(keys->entries.contains(DatabaseClearService::kScrivetLastSyncKey));
    doctor.begin(QStringLiteral("42"));
    EXPECT_EQ(patients().patientCount(), 1);
}

TEST_F(LocalDataClearingTest, SignOutRemovesTheSessionPreferencesAndToken)
{
    auto &prefs = Preferences::instance();
    for (const char *key : {"auth_token", "user_data", "last_sync_time", "app_zoom_scale"})
        prefs.setString(QString::fromLatin1(key), QStringLiteral("v"));
    keys->entries.insert(QStringLiteral("auth_token"), QStringLiteral("tok"));

    run(clearing().clearUserDataOnly());

    EXPECT_EQ(Preferences::instance().getKeys(), QStringList{QStringLiteral("app_zoom_scale")});
    EXPECT_FALSE(keys->entries.contains(QStringLiteral("auth_token")));
    EXPECT_FALSE(run(api.getToken()).has_value());
}

TEST_F(LocalDataClearingTest, FullResetKeepsTheLoginPictureAndDeletesOnlyOurOwnTemporaryFiles)
{
    auto &prefs = Preferences::instance();
    prefs.setString(DatabaseClearService::kCustomLoginImageKey, home.file(QStringLiteral("login.png")));
    prefs.setString(QStringLiteral("prescription_ui_template_id"), QStringLiteral("2"));
    writeFile(home.file(QStringLiteral("login.png")), "png");
    keys->entries.insert(DatabaseClearService::kCachedCredentialsKey, QStringLiteral("k"));
    keys->entries.insert(QStringLiteral("encryption_master_key"), QStringLiteral("m"));

    const QString documents = AppFolders::documents();
    writeFile(QDir(documents).filePath(QStringLiteral("Tarnwick/cache/a.bin")), "x");
    writeFile(QDir(documents).filePath(QStringLiteral("letter.pdf")), "keep");

    // The system's temporary folder is shared: only our own folder inside it is ours.
    const QString systemTemp = AppFolders::temporary();
    const QString ours = DatabaseClearService::programTempFolder();
    ASSERT_TRUE(ours.startsWith(systemTemp + QLatin1Char('/')));
    writeFile(QDir(systemTemp).filePath(QStringLiteral("other_program.sock")), "theirs");
    writeFile(QDir(systemTemp).filePath(QStringLiteral("other_dir/data")), "theirs");
    writeFile(QDir(ours).filePath(QStringLiteral("preview.pdf")), "x");
    writeFile(QDir(ours).filePath(QStringLiteral("scribe/chunk.wav")), "x");
    // A link inside our folder to a folder elsewhere: the link goes, the folder stays.
    ASSERT_TRUE(QFile::link(QDir(systemTemp).filePath(QStringLiteral("other_dir")),
                            QDir(ours).filePath(QStringLiteral("link"))));

    LogCapture log;
    run(clearing().clearAllData());

    EXPECT_EQ(Preferences::instance().getKeys(), QStringList{DatabaseClearService::kCustomLoginImageKey});
    EXPECT_EQ(Preferences::instance().getString(DatabaseClearService::kCustomLoginImageKey),
              home.file(QStringLiteral("login.png")));
    EXPECT_TRUE(QFile::exists(home.file(QStringLiteral("login.png"))));
    EXPECT_FALSE(keys->entries.contains(DatabaseClearService::kCachedCredentialsKey));
    EXPECT_TRUE(keys->entries.contains(QStringLiteral("encryption_master_key")));

    EXPECT_FALSE(QDir(QDir(documents).filePath(QStringLiteral("Tarnwick"))).exists());
    EXPECT_TRUE(QFile::exists(QDir(documents).filePath(QStringLiteral("letter.pdf"))));

    EXPECT_TRUE(QDir(ours).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden));
    EXPECT_TRUE(QFile::exists(QDir(systemTemp).filePath(QStringLiteral("other_program.sock"))));
    EXPECT_TRUE(QFile::exists(QDir(systemTemp).filePath(QStringLiteral("other_dir/data"))));
    EXPECT_EQ(LogCapture::lines().filter(QStringLiteral("Cleared 3 temp files/folders")).size(), 1)
        << LogCapture::lines().join('\n').toStdString();
}
