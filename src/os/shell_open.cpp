#include "os/shell_open.h"

#include "os/native_path.h"

#include <QProcess>
#include <QStandardPaths>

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
    return QProcess::startDetached(executable, arguments);
}

} // namespace os
