#include "services/config/app_folders.h"
#include "services/config/data_migration_service.h"
#include "services/config/doctor_scoped_prefs.h"
#include "services/config/preferences.h"
#include "services/config/user_data_isolation_service.h"
#include "services/session/doctor_session_holder.h"
#include "support/test_support.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace orvanta;
using orvanta::test::run;

namespace {

void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class StoreMigrationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AppFolders::setRootForTesting(dir.path());
        Preferences::useFileForTesting(dir.file("prefs.ini"));
    }
    void TearDown() override { AppFolders::setRootForTesting(QString()); }
    DoctorScopedPrefs scoped() const { return DoctorScopedPrefs(Preferences::instance(), doctor); }
    QString oldFile(const QString &name) const { return QDir(AppFolders::documents()).filePath(name); }
    QString newFile(const QString &name) const { return QDir(AppFolders::applicationSupport()).filePath(name); }
    test::TempDir dir;
    DoctorSessionHolder doctor;
};

TEST_F(StoreMigrationTest, CopiesStoreFilesOnceAndLeavesTheOldOnes)
{
    writeFile(oldFile("patients.hoardex"), "store");
    writeFile(oldFile("patients.lock"), "");
    writeFile(oldFile("notes.txt"), "not a store");
    EXPECT_TRUE(run(DataMigrationService::migrateFromDocumentsIfNeeded()));
    EXPECT_EQ(readFile(newFile("patients.hoardex")), QByteArray("store"));
    EXPECT_TRUE(QFile::exists(newFile("patients.lock")));
    EXPECT_FALSE(QFile::exists(newFile("notes.txt")));
    EXPECT_TRUE(QFile::exists(oldFile("patients.hoardex")));
    EXPECT_TRUE(QDateTime::fromString(QString::fromUtf8(readFile(newFile(".migration_complete"))), Qt::ISODateWithMs).isValid());

    writeFile(oldFile("patients.hoardex"), "changed");
    EXPECT_FALSE(run(DataMigrationService::migrateFromDocumentsIfNeeded())) << "second start does nothing";
    EXPECT_EQ(readFile(newFile("patients.hoardex")), QByteArray("store"));
}

TEST_F(StoreMigrationTest, NothingToCopyWritesAnEmptyMarkerOfTheUsersAloneAndMakesNoDocumentsFolder)
{
    EXPECT_FALSE(run(DataMigrationService::migrateFromDocumentsIfNeeded()));
    EXPECT_TRUE(QFile::exists(newFile(".migration_complete")));
    EXPECT_TRUE(readFile(newFile(".migration_complete")).isEmpty());
    EXPECT_EQ(QFile::permissions(newFile(".migration_complete")),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    EXPECT_FALSE(QFileInfo::exists(AppFolders::documents()));
}

TEST_F(StoreMigrationTest, PerUserNamesAndKeys)
{
    UserDataIsolationService isolation({Preferences::instance(), doctor});
    EXPECT_EQ(scoped().key("print_show_advice"), QString("print_show_advice"));
    EXPECT_EQ(isolation.getBoxName("medicine_history"), QString("medicine_history"));
    run(isolation.setCurrentUser(QString("7")));
    EXPECT_EQ(Preferences::instance().getString("current_user_id"), QString("7"));
    EXPECT_EQ(isolation.getBoxName("medicine_history"), QString("medicine_history_user_7"));
    EXPECT_EQ(scoped().key("print_show_advice"), QString("u_7_print_show_advice"));
    run(isolation.setCurrentUser(QString()));
    EXPECT_EQ(scoped().key("print_show_advice"), QString("print_show_advice"));
    EXPECT_FALSE(Preferences::instance().containsKey("current_user_id"));
}

TEST_F(StoreMigrationTest, SettingsBareKeys)
{
    for (const char *yes : {"print_show_advice", "layout_anything", "medicine_column_settings_v2", "side_rail_default_menu", "qr_x"})
        EXPECT_TRUE(DoctorScopedPrefs::isSettingsBareKey(yes)) << yes;
    for (const char *no : {"u_7_print_show_advice", "app_zoom_scale", "current_user_id"})
        EXPECT_FALSE(DoctorScopedPrefs::isSettingsBareKey(no)) << no;
}

TEST_F(StoreMigrationTest, LegacySettingsAreCopiedOnceAndNeverOverwritten)
{
    Preferences &prefs = Preferences::instance();
    prefs.setBool("print_show_advice", false);
    prefs.setString("layout_font", "Noto");
    prefs.setBool("print_show_ot_note", true);
    prefs.setBool("u_7_print_show_ot_note", true);
    prefs.setInt("app_zoom_scale", 90);

    doctor.begin(QString("7"));
    run(scoped().migrateLegacy());
    EXPECT_EQ(prefs.getBool("u_7_print_show_advice"), false);
    EXPECT_EQ(prefs.getString("u_7_layout_font"), QString("Noto"));
    EXPECT_FALSE(prefs.containsKey("u_7_app_zoom_scale"));
    EXPECT_FALSE(prefs.containsKey("print_show_ot_note"));
    EXPECT_FALSE(prefs.containsKey("u_7_print_show_ot_note"));
    EXPECT_TRUE(prefs.containsKey("print_show_advice")) << "bare value stays";

    prefs.setBool("u_7_print_show_advice", true);
    run(scoped().migrateLegacy());
    EXPECT_EQ(prefs.getBool("u_7_print_show_advice"), true) << "the doctor's own value wins";
}

} // namespace
