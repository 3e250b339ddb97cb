/*
 * Checks NativePath, which turns Windows paths into Linux ones. A drive letter maps to the root
 * named by VRUNDA_DRIVE_<letter>, or to a default under the home folder. UNC paths map below
 * VRUNDA_UNC_ROOT. Each existing component is matched to its spelling on disk without regard to
 * case. The fixture builds a fake drive C in a temporary folder, including two files that differ
 * only in case, and points VRUNDA_DRIVE_C at it for the whole test.
 */
#include "os/native_path.h"
#include "support/scoped_env.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void touch(const QString& path)
{
    // Missing folders are created first. Opening for writing then creates the empty file, and a
    // failure ends only this helper.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
}

class NativePathTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(drive_.isValid());
        root_ = drive_.path();
        touch(root_ + "/Report/KVXTemp.Lst");
        touch(root_ + "/Dati/a.txt");
        touch(root_ + "/Dati/A.txt");
        touch(root_ + "/Dati/Sub Cartella/Elenco.TXT");
    }

    QTemporaryDir drive_;
    QString root_;
    // env_ is declared after drive_, so its initializer reads a folder that is already built. It
    // is also destroyed first, which restores the variable while the folder still exists.
    test_support::ScopedEnv env_{"VRUNDA_DRIVE_C", drive_.path().toLocal8Bit()};
};

// Backslashes and slashes both work, doubled separators collapse and a trailing one is kept.
// Existing components take their spelling on disk, and an exact match wins over an entry that
// differs only in case.
TEST_F(NativePathTest, MapsWindowsPathsOnDriveC)
{
    const struct {
        const char* windows;
        const char* expected; // below the drive root
    } cases[] = {
        {"C:\\Report\\KVXTemp.Lst", "/Report/KVXTemp.Lst"},
        {"c:\\report\\kvxtemp.lst", "/Report/KVXTemp.Lst"},
        {"C:/REPORT/kvxtemp.LST", "/Report/KVXTemp.Lst"},
        {"C:\\dati\\sub cartella\\elenco.txt", "/Dati/Sub Cartella/Elenco.TXT"},
        // An exact spelling wins over another entry that differs only in case.
        {"C:\\Dati\\A.txt", "/Dati/A.txt"},
        {"C:\\DATI\\a.txt", "/Dati/a.txt"},
        // What does not exist yet keeps the name it is written with.
        {"C:\\report\\Nuovo.Lst", "/Report/Nuovo.Lst"},
        {"C:\\Nuova\\Cartella\\x.TXT", "/Nuova/Cartella/x.TXT"},
        {"C:\\report\\\\kvxtemp.lst", "/Report/KVXTemp.Lst"},
        {"C:\\report\\", "/Report/"},
        {"C:\\", "/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(os::NativePath(c.windows).path(), root_ + c.expected) << c.windows;
}

// Writing through one spelling and reading through another reach the same file, and no second file
// with another spelling appears.
TEST_F(NativePathTest, BothSpellingsNameTheSameExistingFile)
{
    QFile file(os::NativePath("c:\\report\\kvxtemp.lst"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("righe");
    file.close();
    QFile again(os::NativePath("C:\\Report\\KVXTemp.Lst"));
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), QByteArray("righe"));
    EXPECT_EQ(QDir(root_ + "/Report").entryList(QDir::Files), QStringList{"KVXTemp.Lst"});
}

// A relative path is matched against the current folder but stays relative, and .. is kept as
// written. The old folder is restored before the checks.
TEST_F(NativePathTest, RelativePathsStayRelativeAndMatchInTheCurrentFolder)
{
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(root_));
    const QString mapped = os::NativePath("report\\KVXTEMP.lst").path();
    const QString missing = os::NativePath("Report\\..\\nuovo.txt").path();
    QDir::setCurrent(previous);
    EXPECT_EQ(mapped, "Report/KVXTemp.Lst");
    EXPECT_EQ(missing, "Report/../nuovo.txt");
}

// An absolute Linux path gets the same matching.
TEST_F(NativePathTest, NativeAbsolutePathsAreMatchedToo)
{
    EXPECT_EQ(os::NativePath(root_ + "/REPORT/kvxtemp.lst").path(), root_ + "/Report/KVXTemp.Lst");
}

// A trailing slash in the variable is dropped. An unset letter falls back to a folder under home
// named with the lower-case letter. A root that does not exist is still used to build the path.
TEST(NativePathDrive, RootComesFromTheEnvironmentOrTheHomeFolder)
{
    const test_support::ScopedEnv set("VRUNDA_DRIVE_Z", "/srv/archivi/");
    const test_support::ScopedEnv unset("VRUNDA_DRIVE_D", QByteArray());
    EXPECT_EQ(os::NativePath::driveRoot('z'), "/srv/archivi");
    EXPECT_EQ(os::NativePath::driveRoot('D'), QDir::homePath() + "/.vrunda/drive_d");
    EXPECT_EQ(os::NativePath("z:\\nuovo\\file.txt").path(), "/srv/archivi/nuovo/file.txt");
    const test_support::ScopedEnv noNetwork("VRUNDA_UNC_ROOT", QByteArray());
    EXPECT_EQ(os::NativePath::uncRoot(), QDir::homePath() + "/.vrunda/unc");
}

// Server and share are the first two components below the network root and are matched like any
// other. Missing components keep their spelling.
TEST(NativePathNetwork, ServerAndShareLieBelowTheNetworkRoot)
{
    QTemporaryDir network;
    ASSERT_TRUE(QDir().mkpath(network.path() + "/SRV/Archivi/dati"));
    const test_support::ScopedEnv env("VRUNDA_UNC_ROOT", network.path().toLocal8Bit());
    EXPECT_EQ(os::NativePath("\\\\srv\\ARCHIVI\\Dati\\dati.ini").path(),
              network.path() + "/SRV/Archivi/dati/dati.ini");
    EXPECT_EQ(os::NativePath("\\\\ALTRO\\C\\").path(), network.path() + "/ALTRO/C/");
}

} // namespace
