/*
 * Checks how os resolves Windows library names to Linux shared objects. hostFolder gives the
 * program folder, or the folder named by VRUNDA_HOST_DIR. Library tries that folder first and then
 * leaves the bare file name to the loader search path. The tests load a small plugin with one
 * exported function that answers 42, and use dladdr to tell which file that function actually came
 * from.
 */
#include "os/host_folder.h"
#include "os/library.h"
#include "support/scoped_env.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <dlfcn.h>
#include <gtest/gtest.h>

namespace {

using AnswerFn = int (*)();

// An unset variable gives the program folder. In both cases the result ends with a slash.
TEST(HostFolder, IsTheProgramFolderUnlessTheEnvironmentNamesOne)
{
    {
        const test_support::ScopedEnv unset("VRUNDA_HOST_DIR", QByteArray());
        EXPECT_EQ(os::hostFolder(), QCoreApplication::applicationDirPath() + "/");
    }
    const test_support::ScopedEnv set("VRUNDA_HOST_DIR", "/opt/vrunda");
    EXPECT_EQ(os::hostFolder(), "/opt/vrunda/");
}

TEST(Library, LoadsWindowsNamesFromTheHostFolder)
{
    // A copy in a host folder of its own, to tell it from the one the loader
    // search path would find.
    QTemporaryDir hostDir;
    ASSERT_TRUE(QFile::copy(VRUNDA_TEST_PLUGIN_DIR "libVrundaTestPlugin.so",
                            hostDir.path() + "/libVrundaTestPlugin.so"));
    const test_support::ScopedEnv host("VRUNDA_HOST_DIR", hostDir.path().toLocal8Bit());
    // A .dll suffix, no suffix and full upper case all lead to libVrundaTestPlugin.so in the host
    // folder.
    for (const char* name : {"VrundaTestPlugin.dll", "VrundaTestPlugin", "VRUNDATESTPLUGIN.DLL"}) {
        os::Library library;
        ASSERT_TRUE(library.load(name)) << name << ": " << library.errorText().toStdString();
        const auto answer = library.function<AnswerFn>("vrundaTestPluginAnswer");
        ASSERT_NE(answer, nullptr);
        EXPECT_EQ(answer(), 42);
        Dl_info info{};
        ASSERT_NE(dladdr(reinterpret_cast<void*>(answer), &info), 0);
        // dli_fname is the path of the object that holds the function, so its prefix proves the
        // host-folder copy was loaded.
        EXPECT_TRUE(QString::fromLocal8Bit(info.dli_fname).startsWith(hostDir.path())) << name << ": " << info.dli_fname;
        EXPECT_EQ(library.symbol("noSuchFunction"), nullptr);
    }
}

TEST(Library, FallsBackToTheLoaderSearchPath)
{
    // The host folder holds no such library; the test program's run path does.
    QTemporaryDir empty;
    const test_support::ScopedEnv host("VRUNDA_HOST_DIR", empty.path().toLocal8Bit());
    // The candidates come in order: the host-folder path, then the bare name for the loader search
    // path.
    EXPECT_EQ(os::Library::candidates("VrundaTestPlugin.dll"),
              (QStringList{empty.path() + "/libVrundaTestPlugin.so", "libVrundaTestPlugin.so"}));
    os::Library library;
    ASSERT_TRUE(library.load("VrundaTestPlugin.dll")) << library.errorText().toStdString();
    EXPECT_NE(library.symbol("vrundaTestPluginAnswer"), nullptr);
    library.unload();
    EXPECT_FALSE(library.isLoaded());
    EXPECT_EQ(library.symbol("vrundaTestPluginAnswer"), nullptr);
}

// After a failed load, the error text names the Linux file name that was tried.
TEST(Library, ReportsWhyNothingLoaded)
{
    os::Library library;
    EXPECT_FALSE(library.load("Inesistente.dll"));
    EXPECT_FALSE(library.isLoaded());
    EXPECT_TRUE(library.errorText().contains("libInesistente.so")) << library.errorText().toStdString();
}

} // namespace
