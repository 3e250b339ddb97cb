#include "isql_session.h"

#include "bench_support.h"
#include "cashbook/journal_writes.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryFile>
#include <QTextStream>
#include <algorithm>
#include <limits>

namespace bench {

namespace {

constexpr int kAttachOnlySessions = 3;

// One isql-fb session on `database` reading `scriptFile`, with its output
// thrown away; the wall time in ms, or -1 when it fails.
double session(const QString& database, const QString& scriptFile)
{
    QProcess isql;
    isql.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    isql.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-b"), QStringLiteral("-user"), kUser,
                                           QStringLiteral("-password"), kPassword, QStringLiteral("-i"), scriptFile,
                                           database});
    isql.waitForFinished(-1);
    const double ms = timer.nsecsElapsed() / 1e6;
    // SET TRANSACTION makes isql-fb end the transaction it started on
    // connecting, which it tells on stderr; that is no failure.
    const QString error = QString::fromUtf8(isql.readAllStandardError())
                              .remove(QStringLiteral("Rolling back work.\n"))
                              .trimmed();
    if (isql.exitStatus() != QProcess::NormalExit || isql.exitCode() != 0 || !error.isEmpty()) {
        QTextStream(stderr) << "isql-fb: " << error << Qt::endl;
        return -1;
    }
    return ms;
}

// The fastest of `count` sessions, or -1 when one fails.
double fastestSession(const QString& database, const QString& scriptFile, int count)
{
    double best = std::numeric_limits<double>::max();
    for (int i = 0; i < count; ++i) {
        const double ms = session(database, scriptFile);
        if (ms < 0)
            return -1;
        best = std::min(best, ms);
    }
    return best;
}

// isql-fb reads its script from a file, as it reads a user's.
bool writeScript(QTemporaryFile& file, const QString& script)
{
    const QByteArray bytes = script.toUtf8();
    return file.open() && file.write(bytes) == bytes.size() && file.flush();
}

} // namespace

bool runIsql(const QString& database, const QString& script)
{
    QTemporaryFile file;
    return writeScript(file, script) && session(database, file.fileName()) >= 0;
}

double isqlWork(const QString& database, const QString& script, int sessions)
{
    QTemporaryFile attachOnly;
    QTemporaryFile work;
    if (!writeScript(attachOnly, QString()) || !writeScript(work, script))
        return -1;
    const double start = fastestSession(database, attachOnly.fileName(), kAttachOnlySessions);
    const double whole = fastestSession(database, work.fileName(), sessions);
    if (start < 0 || whole < 0)
        return -1;
    // Work shorter than the sessions' own spread can come out below zero:
    // it is reported as 0, which prints no ratio, not as a failure.
    return std::max(whole - start, 0.0);
}

QString isqlBlock(const QString& block)
{
    return QStringLiteral("SET TERM ^;\n") + block + QStringLiteral("^\nSET TERM ;^\n");
}

QString isqlWriteTransaction()
{
    return QStringLiteral("SET TRANSACTION READ WRITE WAIT ISOLATION LEVEL READ COMMITTED RECORD_VERSION"
                          " LOCK TIMEOUT %1;\n")
        .arg(cashbook::kAttesaBloccoSecondi);
}

} // namespace bench
