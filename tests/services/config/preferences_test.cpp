#include "services/config/doctor_scoped_prefs.h"
#include "services/config/preferences.h"
#include "services/session/doctor_session_holder.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>

#include <sys/stat.h>

using namespace orvanta;

namespace {

class PreferencesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        path = dir.file(QStringLiteral("prefs.ini"));
        Preferences::useFileForTesting(path);
    }
    // The doctor signed in now, as the stores see him.
    DoctorScopedPrefs scoped() const { return DoctorScopedPrefs(Preferences::instance(), doctor); }

    test::TempDir dir;
    QString path;
    DoctorSessionHolder doctor;
};

TEST_F(PreferencesTest, TypedValuesSurviveReopeningTheFile)
{
    auto &prefs = Preferences::instance();
    EXPECT_TRUE(prefs.setBool("b", false));
    EXPECT_TRUE(prefs.setInt("i", -7));
    EXPECT_TRUE(prefs.setDouble("d", 29.7));
    EXPECT_TRUE(prefs.setString("s", "a, b=c;d"));
    EXPECT_TRUE(prefs.setStringList("l", {"x", "y"}));

    Preferences::useFileForTesting(path);
    auto &again = Preferences::instance();
    EXPECT_EQ(again.getBool("b"), false);
    EXPECT_EQ(again.getInt("i"), -7);
    EXPECT_EQ(again.getDouble("d"), 29.7);
    EXPECT_EQ(again.getString("s"), QStringLiteral("a, b=c;d"));
    EXPECT_EQ(again.getStringList("l"), (QStringList{"x", "y"}));
}

TEST_F(PreferencesTest, TheFileIsTheUsersAlone)
{
    const auto mode = [](const QString &p) {
        struct stat st
        {};
        return ::stat(QFile::encodeName(p).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
    };
    ::umask(022);
    ASSERT_TRUE(Preferences::instance().setString(QStringLiteral("k"), QStringLiteral("v")));
    ASSERT_TRUE(Preferences::instance().setInt(QStringLiteral("n"), 2)); // writes replace the file
    EXPECT_EQ(mode(path), 0600);

    // A file an earlier version left readable by everyone is closed when opened.
    const QString old = dir.file(QStringLiteral("old.ini"));
    QFile f(old);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[General]\nk=v\n");
    f.close();
    ::chmod(QFile::encodeName(old).constData(), 0644);
    Preferences::useFileForTesting(old);
    EXPECT_EQ(mode(old), 0600);
    EXPECT_EQ(Preferences::instance().getString(QStringLiteral("k")), QStringLiteral("v"));
}

TEST_F(PreferencesTest, AbsentAndWrongKindReadAsNothing)
{
    auto &prefs = Preferences::instance();
    EXPECT_FALSE(prefs.getInt("missing"));
    EXPECT_FALSE(prefs.getBool("missing"));
    EXPECT_FALSE(prefs.containsKey("missing"));

    prefs.setString("word", "abc");
    EXPECT_FALSE(prefs.getInt("word"));
    EXPECT_FALSE(prefs.getDouble("word"));
    EXPECT_FALSE(prefs.getBool("word"));
    EXPECT_EQ(prefs.getString("word"), QStringLiteral("abc"));

    prefs.setStringList("list", {"a", "b"});
    EXPECT_FALSE(prefs.getString("list"));
    EXPECT_FALSE(prefs.getInt("list"));
}

TEST_F(PreferencesTest, RemoveAndClear)
{
    auto &prefs = Preferences::instance();
    prefs.setInt("a", 1);
    prefs.setInt("b", 2);
    EXPECT_TRUE(prefs.remove("a"));
    EXPECT_EQ(prefs.getKeys(), QStringList{"b"});
    EXPECT_TRUE(prefs.clear());
    EXPECT_TRUE(prefs.getKeys().isEmpty());
}

TEST_F(PreferencesTest, GetInstanceGivesTheSameStore)
{
    EXPECT_EQ(test::run(Preferences::getInstance()), &Preferences::instance());
}

TEST_F(PreferencesTest, ScopedKeyFollowsTheCurrentUser)
{
    EXPECT_EQ(scoped().key("print_show_advice"), QStringLiteral("print_show_advice"));
    EXPECT_EQ(scoped().key(""), QString());

    doctor.begin(QStringLiteral("7"));
    EXPECT_EQ(scoped().key("print_show_advice"), QStringLiteral("u_7_print_show_advice"));
    EXPECT_EQ(scoped().key(""), QStringLiteral("u_7_"));

    doctor.begin(QString());
    EXPECT_EQ(scoped().key("x"), QStringLiteral("x"));
}

TEST_F(PreferencesTest, OneDoctorsValueIsNotSeenByAnother)
{
    doctor.begin(QStringLiteral("A"));
    const DoctorScopedPrefs a = scoped();
    a.setDouble("print_page_width", 14.8);

    doctor.begin(QStringLiteral("B"));
    EXPECT_FALSE(scoped().getDouble("print_page_width"));
    // A view taken while A was signed in keeps reading A's keys.
    EXPECT_EQ(a.getDouble("print_page_width"), 14.8);

    doctor.end();
    EXPECT_FALSE(scoped().getDouble("print_page_width"));

    doctor.begin(QStringLiteral("A"));
    EXPECT_EQ(scoped().getDouble("print_page_width"), 14.8);
}

} // namespace
