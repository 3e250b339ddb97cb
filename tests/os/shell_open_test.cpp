#include "os/shell_open.h"
#include "support/scoped_env.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// The program runs detached: wait (briefly) for what it leaves behind.
bool appears(const QString& path)
{
    const QDeadlineTimer deadline(10000);
    while (!QFile::exists(path)) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(10);
    }
    return true;
}

TEST(ShellOpen, StartsTheProgramWithTheMappedFile)
{
    QTemporaryDir drive;
    ASSERT_TRUE(QDir(drive.path()).mkdir("uscita"));
    const test_support::ScopedEnv env("VRUNDA_DRIVE_C", drive.path().toLocal8Bit());
    // A Windows program name finds its namesake in PATH; the file is a
    // Windows path whose folder exists in another letter case.
    ASSERT_TRUE(os::shellOpen("touch.exe", "C:\\USCITA\\Export.TXT"));
    EXPECT_TRUE(appears(drive.path() + "/uscita/Export.TXT"));

    // A program given by a Windows path is mapped too.
    ASSERT_TRUE(QFile::copy("/bin/touch", drive.path() + "/uscita/Tocca"));
    QFile::setPermissions(drive.path() + "/uscita/Tocca", QFile::ReadOwner | QFile::ExeOwner);
    ASSERT_TRUE(os::shellOpen("c:\\uscita\\tocca", drive.path() + "/secondo.txt"));
    EXPECT_TRUE(appears(drive.path() + "/secondo.txt"));
}

TEST(ShellOpen, FailsForAMissingProgram)
{
    EXPECT_FALSE(os::shellOpen("programma-che-non-esiste.exe", "/tmp/x.txt"));
    EXPECT_FALSE(os::shellOpen("C:\\manca\\excel.exe", "/tmp/x.txt"));
}

} // namespace
