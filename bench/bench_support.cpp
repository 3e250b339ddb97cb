/*
 * Sets up and measures the benchmarks. A master archive is created from the host schema and filled
 * through isql-fb. Each side of a comparison then gets its own copy, flushed to disk, and reaches
 * it through the embedded engine or the private server. Every timing keeps the fastest of several
 * runs and gives -1 as soon as one run fails. The module, engine API and isql-fb sides each work
 * on a separate copy. Report functions print the module's time beside each baseline with a ratio,
 * and the memory helpers read /proc for resident and peak sizes.
 */
#include "bench_support.h"

#include "cashbook/journal_sql.h"

#include "db/sql_script.h"
#include "db/sql_text.h"
#include "engine_session.h"
#include "isql_session.h"
#include "support/firebird_server.h"
#include "support/private_home.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>
#include <algorithm>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace bench {

namespace {

// Made before main, so that nothing a benchmark starts reads or writes the
// real home folder; removed at exit.
const test_support::PrivateHome benchmarkHome;

} // namespace

void useOffscreenPlatform()
{
    // The test treats a variable that is set but empty like an unset one, so an empty value is
    // replaced as well.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

int rowsArgument(int argc, char** argv, int byDefault)
{
    // Only argc decides whether the default applies. A first argument is always parsed with toInt,
    // so text that is not a number gives 0.
    return argc > 1 ? QString::fromLatin1(argv[1]).toInt() : byDefault;
}

QString createArchive(const QString& folder)
{
    // The file name is fixed, so two calls with the same folder would target the same path.
    const QString path = folder + QStringLiteral("/archivio.fdb");
    QFile schema(QStringLiteral(VRUNDA_SOURCE_DIR "/host/schema/archive.sql"));
    schema.open(QIODevice::ReadOnly);
    db::Database database;
    database.setDatabaseName(path);
    // These are CREATE DATABASE clauses, with quoted user and password, page size and default
    // character set. They differ from the key=value attach parameters that connect() sets.
    database.params() = {QStringLiteral("USER \"%1\"").arg(kUser), QStringLiteral("PASSWORD \"%1\"").arg(kPassword),
                         QStringLiteral("PAGE_SIZE 4096"), QStringLiteral("DEFAULT CHARACTER SET UTF8")};
    // The database has to exist before the schema script can run against it.
    database.createDatabase();
    db::executeScript(database, QString::fromUtf8(schema.readAll()));
    return path;
}

void fillJournal(const QString& database, int rows, bool withBalances)
{
    // Balances already there are the ones the module computed from this
    // block date, as it notes for the account.
    const QString segnoBlocco =
        QStringLiteral("INSERT INTO TABX (CODICE, CODPROGETTO, NOME, CODSITUAZIONE, DATA) "
                       "VALUES (GEN_ID(CODICETABXCOUNTER,1), '508', '%1', '%2', '1999-12-30');\n")
            .arg(cashbook::kSegnoBloccoProgressivi, kConto);
    runIsql(database, QStringLiteral(
        "INSERT INTO VRUNCONTI (CODICE, DESCRIZIONE, DATABLOCCO) VALUES ('%2', 'Cassa', '1999-12-30');\n"
        "SET TERM ^;\n"
        "EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE S NUMERIC(15,2) = 0; BEGIN\n"
        "  WHILE (I < %1) DO BEGIN\n"
        "    I = I + 1; S = S + IIF(MOD(I, 3) = 0, MOD(I, 97), -40);\n"
        "    INSERT INTO VRUNPNOTA (ID, CONTO, DATA, DESCRIZIONE, ENTRATA, USCITA, PROGRESSIVO)\n"
        "    VALUES (:I, '%2', DATEADD(DAY, :I / 300, DATE '2000-01-01'), 'Movimento ' || :I,\n"
        "            IIF(MOD(:I, 3) = 0, MOD(:I, 97), NULL), IIF(MOD(:I, 3) = 0, NULL, 40), %3);\n"
        "  END\n"
        "END^\n"
        "SET TERM ;^\n"
        "ALTER SEQUENCE IDVRUNPNOTACOUNTER RESTART WITH %1;\n"
        "%4"
        "COMMIT;\n").arg(rows).arg(kConto, withBalances ? QStringLiteral(":S") : QStringLiteral("NULL"),
                                   withBalances ? segnoBlocco : QString()));
}

QString freshCopy(const QString& master, const QString& path)
{
    // QFile::copy does not overwrite an existing file, so an earlier copy of the same name is
    // removed first.
    QFile::remove(path);
    // A failed copy is only reported and the path is still returned, so the failure shows up when
    // that path is attached.
    if (!QFile::copy(master, path))
        QTextStream(stderr) << "cannot copy " << master << " to " << path << Qt::endl;
    // The copy is reopened through a POSIX descriptor so that fsync can push its pages to disk. If
    // the open fails, the flush is skipped.
    const int file = ::open(QFile::encodeName(path).constData(), O_RDWR);
    if (file >= 0) {
        ::fsync(file);
        ::close(file);
    }
    return path;
}

QString Access::name(const QString& path) const
{
    // Without a server the path goes to the engine unchanged, so this process's embedded engine
    // opens the file.
    return server ? server->databaseName(path) : path;
}

std::vector<Access> accesses(const test_support::FirebirdServer& server)
{
    // The embedded entry has a null server pointer, and it is always present and always first.
    std::vector<Access> all = {{QStringLiteral("embedded")}};
    if (server.running())
        all.push_back({QStringLiteral("server ") + server.host(), &server});
    else
        QTextStream(stderr) << "no private server: " << server.error() << Qt::endl;
    return all;
}

// This relies on folder_ being declared before master_, so the temporary folder already exists
// when createArchive uses its path.
Scratch::Scratch(int rows, bool withBalances)
    : master_(createArchive(folder_.path()))
{
    fillJournal(master_, rows, withBalances);
}

QString Scratch::copy(const QString& name, const Access& access) const
{
    // Each call replaces the file of that name, so repeated runs of one side reuse the file name
    // but always start again from the master.
    return access.name(freshCopy(master_, folder_.filePath(name)));
}

void connect(db::Database& database, const QString& name)
{
    database.setDatabaseName(name);
    // Attaching uses key=value parameters, unlike the clause form used when the archive is
    // created.
    database.params() = {QStringLiteral("user_name=") + kUser, QStringLiteral("password=") + kPassword};
    database.open();
}

QString balanceBlock(const QString& conto, const QString& before, const QString& movimento)
{
    // %1 is the escaped account and %2 the statements in `before`. %3 is `movimento` spliced as
    // is, or NULL. The block reads the movement's date before and after `before` and keeps the
    // earlier one. A start at or before the block date, or with no date, restarts from BLOCCO+1
    // with SOMMA 0. Otherwise SOMMA is seeded from the balance of the last movement before the
    // start, ordered by date then ID. Example: movement 5 on 2000-01-01 seeds from ID 4 and walks
    // forward from ID 5.
    return QStringLiteral(
        "EXECUTE BLOCK AS\n"
        "DECLARE VARIABLE CONTO VARCHAR(255) = '%1';\n"
        "DECLARE VARIABLE DAL_ID BIGINT = %3;\n"
        "DECLARE VARIABLE DAL_DATA DATE;\n"
        "DECLARE VARIABLE NUOVA DATE;\n"
        "DECLARE VARIABLE ID_MOVIMENTO BIGINT;\n"
        "DECLARE VARIABLE DIFFERENZA NUMERIC(18,2);\n"
        "DECLARE VARIABLE VECCHIO NUMERIC(18,2);\n"
        "DECLARE VARIABLE SOMMA NUMERIC(18,2) = 0;\n"
        "DECLARE VARIABLE BLOCCO DATE;\n"
        "BEGIN\n"
        "  IF (DAL_ID IS NOT NULL) THEN SELECT DATA FROM VRUNPNOTA WHERE ID = :DAL_ID INTO :DAL_DATA;\n"
        "%2"
        "  IF (DAL_ID IS NOT NULL) THEN BEGIN\n"
        "    SELECT DATA FROM VRUNPNOTA WHERE ID = :DAL_ID INTO :NUOVA;\n"
        "    IF (DAL_DATA IS NULL OR NUOVA < DAL_DATA) THEN DAL_DATA = NUOVA;\n"
        "  END\n"
        "  SELECT DATABLOCCO FROM VRUNCONTI WHERE CODICE = :CONTO INTO :BLOCCO;\n"
        "  IF (DAL_DATA IS NULL OR DAL_DATA <= BLOCCO) THEN BEGIN DAL_DATA = BLOCCO + 1; DAL_ID = NULL; END\n"
        "  ELSE SELECT FIRST 1 COALESCE(PROGRESSIVO, 0) FROM VRUNPNOTA\n"
        "      WHERE CONTO = :CONTO AND DATA > :BLOCCO AND DATA <= :DAL_DATA AND (DATA < :DAL_DATA OR ID < :DAL_ID)\n"
        "      ORDER BY DATA DESC, ID DESC INTO :SOMMA;\n"
        "  FOR SELECT ID, COALESCE(ENTRATA,0)-COALESCE(USCITA,0), PROGRESSIVO FROM VRUNPNOTA\n"
        "      WHERE CONTO = :CONTO AND DATA >= :DAL_DATA AND (DATA > :DAL_DATA OR ID >= :DAL_ID OR :DAL_ID IS NULL)\n"
        "      ORDER BY DATA ASC, ID ASC\n"
        "      INTO :ID_MOVIMENTO, :DIFFERENZA, :VECCHIO\n"
        "  DO BEGIN\n"
        "    SOMMA = SOMMA + DIFFERENZA;\n"
        "    IF (VECCHIO IS DISTINCT FROM SOMMA) THEN\n"
        "      UPDATE VRUNPNOTA SET PROGRESSIVO = :SOMMA WHERE ID = :ID_MOVIMENTO;\n"
        "  END\n"
        "END")
        .arg(db::sqlEscape(conto), before, movimento.isEmpty() ? QStringLiteral("NULL") : movimento);
}

double residentMemoryMiB()
{
    // The second field of statm is the resident size in pages. For example, 2560 pages of 4096
    // bytes make 10 MiB.
    QFile statm(QStringLiteral("/proc/self/statm"));
    // An unreadable file or a short line gives 0 instead of a size.
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> pages = statm.readAll().split(' ');
    return pages.size() > 1 ? pages[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

double peakMemoryMiB()
{
    // The high-water mark of this process's own memory: unlike the rusage
    // maximum, it starts again at exec, so a child started by a benchmark
    // does not inherit its parent's peak.
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            // The value is in kB. For example, "VmHWM:  20480 kB" gives 20480 / 1024 = 20 MiB.
            if (line.startsWith("VmHWM:"))
                return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
        }
    }
    // This is the fallback when /proc cannot be read. On Linux ru_maxrss is in kB, hence the
    // division by 1024.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

double fastest(int times, const std::function<double()>& run)
{
    // -1 marks "no run yet". With times of 0 or less the loop never runs, and -1 comes back just
    // as for a failure.
    double best = -1;
    for (int i = 0; i < times; ++i) {
        const double ms = run();
        if (ms < 0)
            return -1;
        // Example: runs of 12, 9 and 15 ms keep 9.
        best = best < 0 ? ms : std::min(best, ms);
    }
    return best;
}

double fastestOnModule(const Scratch& scratch, const Access& access, int times,
                       const std::function<void(db::Database&)>& work)
{
    // The copy and the connection are made before timer.start(), so neither is counted. The
    // Database is destroyed only after the time is returned, so closing is left out as well.
    return fastest(times, [&] {
        db::Database database;
        connect(database, scratch.copy(QStringLiteral("modulo.fdb"), access));
        QElapsedTimer timer;
        timer.start();
        work(database);
        return timer.nsecsElapsed() / 1e6;
    });
}

WriteBaselines writeBaselines(const Scratch& scratch, const Access& access, const QString& block, int times)
{
    WriteBaselines baselines;
    // The session attaches in its constructor, before the clock. Only starting the transaction,
    // running the block and committing are timed.
    baselines.engine = fastest(times, [&] {
        EngineSession session(scratch.copy(QStringLiteral("motore.fdb"), access));
        QElapsedTimer timer;
        timer.start();
        session.startTransaction(EngineSession::Kind::Write);
        session.execute(block);
        session.commit();
        return timer.nsecsElapsed() / 1e6;
    });
    // The script is built once, outside every run. The copy for each run is made before isqlWork
    // is called, and fastest keeps the value isqlWork returns.
    const QString script = isqlWriteTransaction() + isqlBlock(block) + QStringLiteral("COMMIT;\n");
    baselines.isql =
        fastest(times, [&] { return isqlWork(scratch.copy(QStringLiteral("isql.fdb"), access), script); });
    return baselines;
}

QString oneLine(QString sql)
{
    // sql is taken by value, so the caller's text is left unchanged.
    return sql.replace(QLatin1Char('\n'), QLatin1Char(' '));
}

namespace {

QString against(const QString& name, double ours, double theirs)
{
    // A negative baseline means it failed. A zero baseline prints "n/a" instead of dividing by
    // zero. Example: ours 30 and theirs 20 print "20.0 ms, ratio 1.50".
    if (theirs < 0)
        return name + QStringLiteral(" failed");
    return name + QStringLiteral(" %1 ms, ratio %2")
                      .arg(QString::number(theirs, 'f', 1), theirs > 0 ? QString::number(ours / theirs, 'f', 2)
                                                                       : QStringLiteral("n/a"));
}

} // namespace

void report(const QString& what, double ours, double engine, double isql)
{
    QTextStream(stdout) << what << ": module " << QString::number(ours, 'f', 1) << " ms | "
                        << against(QStringLiteral("engine API"), ours, engine) << " | "
                        << against(QStringLiteral("isql-fb"), ours, isql) << Qt::endl;
}

FirstScreenBaselines firstScreenBaselines(const Scratch& scratch, const QString& sql, int fetched, bool allFetched,
                                          int times)
{
    // -1 tells timeFetch to read every row.
    const qint64 limit = allFetched ? -1 : fetched;
    FirstScreenBaselines baselines;
    // Both copies use the default Access, so the baselines run embedded. All `times` runs of one
    // side share a single copy, since reading does not change it.
    baselines.engine = timeFetch(scratch.copy(QStringLiteral("motore.fdb")), sql, limit, times).ms;
    // std::max turns the -1 of the every-row case into 0 for SET ROWCOUNT.
    baselines.isql = isqlWork(scratch.copy(QStringLiteral("isql.fdb")),
                              QStringLiteral("SET ROWCOUNT %1;\n%2;\n").arg(std::max<qint64>(limit, 0)).arg(sql), times);
    return baselines;
}

void reportFirstScreen(const QString& what, int rows, int fetched, const QString& sql, double ours, double painted,
                       const FirstScreenBaselines& baselines)
{
    QTextStream(stdout) << "rows in the table: " << rows << ", rows fetched for the first screen: " << fetched
                        << ", SQL: " << oneLine(sql) << Qt::endl;
    report(what + QStringLiteral(", to the rows of the first screen"), ours, baselines.engine, baselines.isql);
    QTextStream(stdout) << what << ", to the first painted screen: module " << QString::number(painted, 'f', 1)
                        << " ms (painting has no baseline)" << Qt::endl;
}

void reportPeakMemory()
{
    QTextStream(stdout) << "peak memory of the benchmark process: " << QString::number(peakMemoryMiB(), 'f', 1)
                        << " MiB" << Qt::endl;
}

JournalTable::JournalTable(const QString& path)
{
    // The database is attached, then its default transaction is set, and only then is the table
    // bound and opened.
    connect(database, path);
    database.setDefaultTransaction(&transaction);
    principale.setDatabase(&database);
    principale.setTableName(QStringLiteral("VRUNPNOTA"));
    principale.open();
}

JournalGrid::JournalGrid(const QString& path)
{
    connect(database, path);
    query.setDatabase(&database);
    query.setTransaction(&transaction);
    grid.resize(900, 600);
    grid.setDataSource(&source);
    // 508 matches the CODPROGETTO that fillJournal writes into TABX with the block date.
    grid.CodiceProgetto = 508;
    grid.Situazione = 4;
    grid.Utente = 1;
    grid.TabellaPrincipale = QStringLiteral("VRUNPNOTA");
}

GridEnd openToTheEnd(JournalGrid& journal, const std::function<void(db::Query&)>& toTheEnd)
{
    GridEnd end;
    // The baseline is the resident size just before open(). Growth is then peak minus that
    // baseline, so a short-lived peak during the open counts too. Example: 50 MiB before and an 80
    // MiB peak give 30 MiB.
    const double before = residentMemoryMiB();
    QElapsedTimer timer;
    timer.start();
    journal.query.open();
    // An empty function falls back to last().
    if (toTheEnd)
        toTheEnd(journal.query);
    else
        journal.query.last();
    journal.grid.grab();
    end.ms = timer.nsecsElapsed() / 1e6;
    end.growthMiB = peakMemoryMiB() - before;
    end.sql = journal.query.sqlText();
    end.held = journal.query.recordCount();
    // Rows held but still unread are subtracted, leaving the rows actually read from the database.
    end.read = end.held - static_cast<int>(journal.query.unreadCount());
    return end;
}

void reportGrowth(const QString& what, const GridEnd& end)
{
    QTextStream out(stdout);
    out << what << ": peak resident growth " << QString::number(end.growthMiB, 'f', 1) << " MiB, ";
    // Rows held but not read cost nothing yet: a figure per row would
    // spread the engine's cache over rows that were never fetched.
    if (end.read < end.held)
        out << end.read << " of the " << end.held << " rows read" << Qt::endl;
    else
        out << QString::number(end.read > 0 ? end.growthMiB * 1024 * 1024 / end.read : 0, 'f', 0) << " bytes per row"
            << Qt::endl;
}

QStringList journalSql(const QString& conto)
{
    // The account is escaped before being spliced in as a quoted literal. The list holds one
    // statement.
    return {QStringLiteral("SELECT ID, CONTO, DATA, DESCRIZIONE, cast(ENTRATA as decimal(15,2)) ENTRATA, USCITA,"
                           " PROGRESSIVO FROM VRUNPNOTA WHERE CONTO='")
            + db::sqlEscape(conto) + QLatin1Char('\'')};
}

} // namespace bench
