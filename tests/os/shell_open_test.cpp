#include "os/shell_open.h"
#include "support/scoped_env.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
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

TEST(ShellOpen, TheProgramEndsOnTheSignalsTheHostReadsItself)
{
    // The host blocks SIGTERM and SIGINT to read them on its UI thread.
    sigset_t termination, before;
    sigemptyset(&termination);
    sigaddset(&termination, SIGTERM);
    sigaddset(&termination, SIGINT);
    ASSERT_EQ(pthread_sigmask(SIG_BLOCK, &termination, &before), 0);

    QTemporaryDir folder;
    const QString script = folder.path() + "/maschera";
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The program reports its own mask: no shell in between, since a shell
    // blocks every signal for a moment around each command it starts.
    file.write("#!/usr/bin/python3\n"
               "import os, sys\n"
               "mask = [l for l in open('/proc/self/status') if l.startswith('SigBlk')][0]\n"
               "open(sys.argv[1] + '.tmp', 'w').write(mask)\n"
               "os.rename(sys.argv[1] + '.tmp', sys.argv[1])\n");
    file.close();
    QFile::setPermissions(script, QFile::ReadOwner | QFile::ExeOwner);
    const bool started = os::shellOpen(script, folder.path() + "/bloccati.txt");
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    ASSERT_TRUE(started);

    ASSERT_TRUE(appears(folder.path() + "/bloccati.txt"));
    QFile blocked(folder.path() + "/bloccati.txt");
    ASSERT_TRUE(blocked.open(QIODevice::ReadOnly));
    EXPECT_EQ(blocked.readAll().simplified(), QByteArray("SigBlk: 0000000000000000"));
}

TEST(ShellOpen, FailsForAMissingProgram)
{
    EXPECT_FALSE(os::shellOpen("programma-che-non-esiste.exe", "/tmp/x.txt"));
    EXPECT_FALSE(os::shellOpen("C:\\manca\\excel.exe", "/tmp/x.txt"));
}

} // namespace
