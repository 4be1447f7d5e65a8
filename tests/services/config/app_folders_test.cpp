// The folders of this user's installation: the data folder and every folder made on the way
// to it are the user's alone; the documents folder is never made just by asking for it.
#include "services/config/app_folders.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace orvanta;

namespace {

int modeOf(const QString &path)
{
    struct stat st
    {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

// HOME and XDG_DATA_HOME inside a temporary folder for one test.
class AppFoldersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        _home = qgetenv("HOME");
        _data = qgetenv("XDG_DATA_HOME");
        _hadData = qEnvironmentVariableIsSet("XDG_DATA_HOME");
        qputenv("HOME", QFile::encodeName(dir.path()));
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir.file(QStringLiteral("share"))));
        ::umask(022);
    }
    void TearDown() override
    {
        qputenv("HOME", _home);
        if (_hadData)
            qputenv("XDG_DATA_HOME", _data);
        else
            qunsetenv("XDG_DATA_HOME");
    }
    test::TempDir dir;

private:
    QByteArray _home;
    QByteArray _data;
    bool _hadData = false;
};

TEST_F(AppFoldersTest, TheDataFolderAndTheFoldersOnTheWayAreTheUsersAlone)
{
    const QString support = AppFolders::applicationSupport();
    ASSERT_TRUE(support.startsWith(dir.file(QStringLiteral("share/")))) << support.toStdString();
    for (QString folder = support; folder != dir.path(); folder = QFileInfo(folder).absolutePath())
        EXPECT_EQ(modeOf(folder), 0700) << folder.toStdString();

    // A folder an earlier version left open is closed.
    ::chmod(QFile::encodeName(support).constData(), 0755);
    EXPECT_EQ(AppFolders::applicationSupport(), support);
    EXPECT_EQ(modeOf(support), 0700);
}

TEST_F(AppFoldersTest, AskingForTheDocumentsFolderMakesNone)
{
    const QString documents = AppFolders::documents();
    EXPECT_FALSE(documents.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(documents));

    AppFolders::setRootForTesting(dir.file(QStringLiteral("root")));
    EXPECT_FALSE(QFileInfo::exists(AppFolders::documents()));
    EXPECT_EQ(modeOf(AppFolders::applicationSupport()), 0700);
    AppFolders::setRootForTesting(QString());
}

} // namespace
