#include "services/config/doctor_scoped_prefs.h"
#include "services/config/preferences.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QSettings>

using namespace orvanta;

namespace {

class PreferencesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        path = dir.file(QStringLiteral("prefs.ini"));
        Preferences::useFileForTesting(path);
        DoctorScopedPrefs::setCurrentUserId(std::nullopt);
    }
    void TearDown() override { DoctorScopedPrefs::setCurrentUserId(std::nullopt); }

    test::TempDir dir;
    QString path;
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
    EXPECT_EQ(DoctorScopedPrefs::key("print_show_advice"), QStringLiteral("print_show_advice"));
    EXPECT_EQ(DoctorScopedPrefs::key(""), QString());

    DoctorScopedPrefs::setCurrentUserId(QStringLiteral("7"));
    EXPECT_EQ(DoctorScopedPrefs::key("print_show_advice"), QStringLiteral("u_7_print_show_advice"));
    EXPECT_EQ(DoctorScopedPrefs::key(""), QStringLiteral("u_7_"));

    DoctorScopedPrefs::setCurrentUserId(QString());
    EXPECT_EQ(DoctorScopedPrefs::key("x"), QStringLiteral("x"));
}

TEST_F(PreferencesTest, OneDoctorsValueIsNotSeenByAnother)
{
    auto &prefs = Preferences::instance();
    DoctorScopedPrefs::setCurrentUserId(QStringLiteral("A"));
    prefs.setDouble(DoctorScopedPrefs::key("print_page_width"), 14.8);

    DoctorScopedPrefs::setCurrentUserId(QStringLiteral("B"));
    EXPECT_FALSE(prefs.getDouble(DoctorScopedPrefs::key("print_page_width")));

    DoctorScopedPrefs::setCurrentUserId(std::nullopt);
    EXPECT_FALSE(prefs.getDouble(DoctorScopedPrefs::key("print_page_width")));

    DoctorScopedPrefs::setCurrentUserId(QStringLiteral("A"));
    EXPECT_EQ(prefs.getDouble(DoctorScopedPrefs::key("print_page_width")), 14.8);
}

} // namespace
