#include "bench_support.h"

#include "db/database.h"
#include "db/sql_script.h"

#include <QFile>
#include <QProcess>
#include <QTextStream>
#include <sys/resource.h>

namespace bench {

QString createArchive(const QString& folder)
{
    const QString path = folder + QStringLiteral("/archivio.fdb");
    QFile schema(QStringLiteral(VRUNDA_SOURCE_DIR "/host/schema/archive.sql"));
    schema.open(QIODevice::ReadOnly);
    db::Database database;
    database.setDatabaseName(path);
    database.params() = {QStringLiteral("USER \"%1\"").arg(kUser), QStringLiteral("PASSWORD \"%1\"").arg(kPassword),
                         QStringLiteral("PAGE_SIZE 4096"), QStringLiteral("DEFAULT CHARACTER SET UTF8")};
    database.createDatabase();
    db::executeScript(database, QString::fromUtf8(schema.readAll()));
    return path;
}

double runIsql(const QString& database, const QString& script, QString* output)
{
    QProcess isql;
    QElapsedTimer timer;
    timer.start();
    isql.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-user"), kUser,
                                           QStringLiteral("-password"), kPassword, database});
    isql.write(script.toUtf8());
    isql.closeWriteChannel();
    isql.waitForFinished(-1);
    const double ms = timer.nsecsElapsed() / 1e6;
    const QString err = QString::fromUtf8(isql.readAllStandardError());
    if (output)
        *output = QString::fromUtf8(isql.readAllStandardOutput());
    if (isql.exitCode() != 0 || !err.isEmpty()) {
        QTextStream(stderr) << "isql-fb: " << err << Qt::endl;
        return -1;
    }
    return ms;
}

void fillJournal(const QString& database, int rows)
{
    runIsql(database, QStringLiteral(
        "SET TERM ^;\n"
        "EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE S NUMERIC(15,2) = 0; BEGIN\n"
        "  WHILE (I < %1) DO BEGIN\n"
        "    I = I + 1; S = S + MOD(I, 97) - 40;\n"
        "    INSERT INTO VRUNPNOTA (ID, CONTO, DATA, DESCRIZIONE, ENTRATA, USCITA, PROGRESSIVO)\n"
        "    VALUES (:I, 'CASSA', DATEADD(DAY, :I / 300, DATE '2000-01-01'), 'Movimento ' || :I,\n"
        "            IIF(MOD(:I, 3) = 0, MOD(:I, 97), NULL), IIF(MOD(:I, 3) = 0, NULL, 40), :S);\n"
        "  END\n"
        "END^\n"
        "SET TERM ;^\n"
        "COMMIT;\n").arg(rows));
}

void connect(db::Database& database, const QString& path)
{
    database.setDatabaseName(path);
    database.params() = {QStringLiteral("user_name=") + kUser, QStringLiteral("password=") + kPassword};
    database.open();
}

double peakMemoryMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

JournalGrid::JournalGrid(const QString& path)
{
    connect(database, path);
    query.setDatabase(&database);
    query.setTransaction(&transaction);
    grid.resize(900, 600);
    grid.setDataSource(&source);
    grid.CodiceProgetto = 508;
    grid.Situazione = 4;
    grid.Utente = 1;
    grid.TabellaPrincipale = QStringLiteral("VRUNPNOTA");
}

void printRatio(const QString& what, double ours, double theirs)
{
    QTextStream(stdout) << what << ": " << QString::number(ours, 'f', 1) << " ms against "
                        << QString::number(theirs, 'f', 1) << " ms, ratio "
                        << QString::number(theirs > 0 ? ours / theirs : 0, 'f', 2) << Qt::endl;
}

} // namespace bench
