#include "os/shell_open.h"

#include "os/native_path.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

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

// Starts the program on its own, as the user would from a desktop: a first
// child in a session of its own starts it and ends at once, so the program
// is nobody's child here. Its signal mask and dispositions are the defaults,
// whatever this process set for itself (the host blocks its termination
// signals to read them on its own thread, and Qt's own detached start hands
// the blocked set down). Between fork and exec only async-signal-safe calls
// are made: the engine's threads may hold any lock at the fork.
bool spawnDetached(const QString& executable, const QStringList& arguments)
{
    std::vector<QByteArray> texts = {QFile::encodeName(executable)};
    for (const QString& argument : arguments)
        texts.push_back(QFile::encodeName(argument));
    std::vector<char*> argv;
    for (QByteArray& text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);

    const pid_t first = fork();
    if (first < 0)
        return false;
    if (first == 0) {
        setsid();
        for (int signal = 1; signal < NSIG; ++signal)
            ::signal(signal, SIG_DFL);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        const pid_t program = fork();
        if (program == 0) {
            execv(argv[0], argv.data());
            _exit(127);
        }
        _exit(program < 0 ? 1 : 0);
    }
    int status = 0;
    while (waitpid(first, &status, 0) < 0) {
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
