#include "os/shell_open.h"

#include "os/native_path.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>
#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace os {

namespace {

QString findProgram(const QString& program)
{
    if (program.contains(QLatin1Char('/')) || program.contains(QLatin1Char('\\')))
        return NativePath(program).path();
    QString found = QStandardPaths::findExecutable(program);
    // Windows names programs with their extension; here they have none.
    if (found.isEmpty() && program.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        found = QStandardPaths::findExecutable(program.chopped(4));
    return found;
}

// Starts the program on its own, as the user would from a desktop: a shell
// in a session of its own puts it in the background and ends at once, so the
// program is nobody's child here. The signal mask and dispositions are the
// defaults, whatever this process set for itself (the host blocks its
// termination signals to read them on its own thread; Qt's own detached
// start hands the blocked set down).
bool spawnDetached(const QString& executable, const QStringList& arguments)
{
    std::vector<QByteArray> texts = {"/bin/sh", "-c", "\"$@\" &", "sh", QFile::encodeName(executable)};
    for (const QString& argument : arguments)
        texts.push_back(QFile::encodeName(argument));
    std::vector<char*> argv;
    for (QByteArray& text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID);
    pid_t shell = 0;
    const int failed = posix_spawn(&shell, "/bin/sh", nullptr, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    if (failed)
        return false;
    int status = 0;
    while (waitpid(shell, &status, 0) < 0) {
        if (errno != EINTR)
            return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

bool shellOpen(const QString& program, const QString& file)
{
    const QString executable = findProgram(program.trimmed());
    if (executable.isEmpty())
        return false;
    QStringList arguments;
    // A path that is already native passes through unchanged.
    if (!file.isEmpty())
        arguments << NativePath(file).path();
    if (!QFileInfo(executable).isExecutable())
        return false;
    return spawnDetached(executable, arguments);
}

} // namespace os
