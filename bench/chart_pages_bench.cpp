// The query answer of 100,000 movements (or the count given), already
// fetched, written into the chart work table GRAFTMP.DB as "&Grafico" does
// it, and cut into the text pages of the quick report (the page and line
// tables). Baselines: SQLite itself loading the same rows into tables of
// the same shape in one transaction, through its C API in this process (a
// prepared INSERT) and through the sqlite3 shell reading the same INSERTs
// from a script. Each side writes a fresh file; the fastest of three runs.
#include "bench_support.h"

#include "db/table.h"
#include "output/chart_table.h"
#include "output/gentabst_form.h"
#include "output/text_lines.h"
#include "query/ibfquer_form.h"
#include "query/iblquery_form.h"
#include "query/work_table_reservation.h"
#include "support/scoped_env.h"
#include "worktables/work_table.h"
#include "os/vector_state.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTextStream>
#include <algorithm>
#include <limits>
#include <sqlite3.h>
#include <vector>

namespace {

// Each timed side keeps the fastest of this many runs.
constexpr int kVolte = 3;

// One row for either SQLite table. For the page table, testo1 holds the page number as text,
// numero the line number and testo2 the line's text.
struct Riga {
    QString testo1;
    QString testo2;
    double numero;
};

// The C API's side: a fresh file, one table, one prepared INSERT, one
// transaction; returns ms.
double caricaConApi(const QString& file, const QString& create, const std::vector<Riga>& righe, bool pagine)
{
    // The file is removed so that each run creates a new database. The timer then covers open,
    // create, every insert, commit and close.
    QFile::remove(file);
    QElapsedTimer timer;
    timer.start();
    sqlite3* db = nullptr;
    sqlite3_open(file.toUtf8().constData(), &db);
    sqlite3_exec(db, create.toUtf8().constData(), nullptr, nullptr, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    // For the pages the third column, TipoRiga, is left NULL, as the shell script does.
    sqlite3_prepare_v2(db, pagine ? "INSERT INTO T VALUES (?, ?, NULL, ?)" : "INSERT INTO T VALUES (?, ?, ?)", -1,
                       &insert, nullptr);
    for (const Riga& riga : righe) {
        const QByteArray a = riga.testo1.toUtf8();
        const QByteArray b = riga.testo2.toUtf8();
        if (pagine) {
            // The page number arrives as text and is bound as an integer.
            sqlite3_bind_int(insert, 1, a.toInt());
            sqlite3_bind_double(insert, 2, riga.numero);
            // SQLITE_TRANSIENT has SQLite copy the bytes, because a and b are destroyed at the end
            // of each iteration.
            sqlite3_bind_text(insert, 3, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        } else {
            sqlite3_bind_text(insert, 1, a.constData(), int(a.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 2, b.constData(), int(b.size()), SQLITE_TRANSIENT);
            sqlite3_bind_double(insert, 3, riga.numero);
        }
        // This is called before every step, as engine_session does before each call into the
        // engine.
        os::clearUpperVectorState();
        sqlite3_step(insert);
        // Resetting lets the one prepared statement serve the next row. All three parameters are
        // bound again for each row.
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return timer.nsecsElapsed() / 1e6;
}

QString letterale(const QString& testo)
{
    // Each quote is doubled: l'anno becomes 'l''anno'.
    QString doppio = testo;
    doppio.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + doppio + QLatin1Char('\'');
}

// The shell's side: the same rows as INSERTs in one transaction, read from a
// script written beforehand; the time of an empty script is taken off.
double caricaConShell(const QString& cartella, const QString& create, const std::vector<Riga>& righe, bool pagine)
{
    const QString script = cartella + QStringLiteral("/carica.sql");
    {
        QFile file(script);
        file.open(QIODevice::WriteOnly);
        QTextStream out(&file);
        out << create << ";\nBEGIN;\n";
        for (const Riga& riga : righe) {
            if (pagine)
                out << "INSERT INTO T VALUES (" << riga.testo1 << ',' << riga.numero << ",NULL," << letterale(riga.testo2)
                    << ");\n";
            else
                out << "INSERT INTO T VALUES (" << letterale(riga.testo1) << ',' << letterale(riga.testo2) << ','
                    << riga.numero << ");\n";
        }
        out << "COMMIT;\n";
    }
    // Each run deletes shell.db and feeds the script to sqlite3 on standard input. Only the
    // process's run is timed, and a failed wait or a non-zero exit gives -1.
    const auto esegui = [&](const QString& sql) {
        const QString file = cartella + QStringLiteral("/shell.db");
        QFile::remove(file);
        QProcess shell;
        shell.setStandardInputFile(sql);
        QElapsedTimer timer;
        timer.start();
        shell.start(QStringLiteral("sqlite3"), {file});
        if (!shell.waitForFinished(-1) || shell.exitCode() != 0)
            return -1.0;
        return timer.nsecsElapsed() / 1e6;
    };
    const QString vuoto = cartella + QStringLiteral("/vuoto.sql");
    // Opening a file for writing creates it. The temporary QFile closes it again at once, leaving
    // it empty.
    QFile(vuoto).open(QIODevice::WriteOnly);
    const double partenza = bench::fastest(kVolte, [&] { return esegui(vuoto); });
    const double lavoro = bench::fastest(kVolte, [&] { return esegui(script); });
    // Example: a script at 900 ms and an empty script at 20 ms give 880 ms. Either one failing
    // gives -1.
    return lavoro < 0 || partenza < 0 ? -1 : lavoro - partenza;
}

} // namespace

int main(int argc, char** argv)
{
    bench::useOffscreenPlatform();
    QApplication app(argc, argv);
    const int rows = bench::rowsArgument(argc, argv, 100000);
    const bench::Scratch scratch(rows);
    const QString lavoro = scratch.path() + QStringLiteral("/lavoro/");
    QDir().mkpath(lavoro);
    // The drive the work tables' Windows folders map to.
    test_support::ScopedEnv drive("VRUNDA_DRIVE_C", lavoro.toUtf8());

    // The module works on its own copy, so the master stays unattached.
    bench::JournalTable giornale(scratch.copy(QStringLiteral("modulo.fdb")));
    db::Database& database = giornale.database;
    db::Table& principale = giornale.principale;
    query::TIBLQueryForm form(nullptr, 0, &database, QStringLiteral("DITTA"), QStringLiteral("C:\\LAVORO\\"),
                              QString(), &principale);
    // A query that fails ends the benchmark with exit code 1.
    if (!form.EseguiInterrogazione())
        return 1;
    db::DataSet& risposta = *form.Risposta();
    // Every row is fetched up front, so no timed step below pays for fetching.
    risposta.fetchAll();

    // The chart table.
    double grafico = std::numeric_limits<double>::max();
    for (int volta = 0; volta < kVolte; ++volta) {
        // Each run gets a new work table. The timed steps are recreating the GRAFTMP file, filling
        // it from the answer and closing it.
        worktables::WorkTable tabella;
        output::DefinisciTabellaGrafico(tabella);
        QElapsedTimer timer;
        timer.start();
        query::RicreaTabella(tabella, QStringLiteral("C:\\LAVORO\\QUERY\\RISPTMP\\GRAFTMP"), QStringLiteral("GRAFTMP.DB"));
        output::RiempiTabellaGrafico(risposta, QStringLiteral("CONTO"), QStringLiteral("ENTRATA"), {}, false, tabella);
        tabella.close();
        grafico = std::min(grafico, timer.nsecsElapsed() / 1e6);
    }
    // The baseline rows come from the same answer: CONTO as first text, the literal "ENTRATA" as
    // second and ENTRATA as the value. This mirrors the arguments passed to RiempiTabellaGrafico.
    std::vector<Riga> righeGrafico;
    const db::Field* conto = risposta.fieldByName(QStringLiteral("CONTO"));
    const db::Field* entrata = risposta.fieldByName(QStringLiteral("ENTRATA"));
    for (risposta.first(); !risposta.eof(); risposta.next())
        righeGrafico.push_back({conto->asString(), QStringLiteral("ENTRATA"), entrata->asFloat()});
    const QString createGrafico =
        QStringLiteral("CREATE TABLE T (Descrizione1 VARCHAR(20), Descrizione2 VARCHAR(20), Valore DOUBLE)");
    const double graficoApi = bench::fastest(kVolte, [&] {
        return caricaConApi(scratch.filePath(QStringLiteral("api.db")), createGrafico, righeGrafico, false);
    });
    const double graficoShell = caricaConShell(scratch.path(), createGrafico, righeGrafico, false);

    // The text pages.
    output::OpzioniRighe opzioni;
    opzioni.titolo = QStringLiteral("Ditta: DITTA Tabella: VRUNPNOTA");
    double pagine = std::numeric_limits<double>::max();
    std::vector<Riga> righePagine;
    for (int volta = 0; volta < kVolte; ++volta) {
        QElapsedTimer timer;
        timer.start();
        // Measuring the columns is inside the timed region, so the module is charged for it.
        const output::ColonneStampa colonne = output::MisuraColonne(risposta, form.Generatore->Codici, opzioni);
        output::TGenTabStForm costruttore(nullptr, output::RigheIntestazione(colonne, opzioni), true,
                                          QStringLiteral("DITTA"), QStringLiteral("C:\\LAVORO\\"), 50);
        costruttore.CreaTestatT();
        costruttore.CreaRigheT();
        costruttore.Inizia();
        output::CostruisciRighe(risposta, colonne, form.Generatore->Codici, opzioni,
                                [&](const QString& riga) { costruttore.AggiungiRiga(riga); });
        costruttore.TerminaUltimaPagina();
        // The time is taken before the lines below are collected, so collecting them is not
        // counted.
        pagine = std::min(pagine, timer.nsecsElapsed() / 1e6);
        // Only the first run's lines are kept for the baselines.
        if (volta == 0) {
            for (costruttore.TabRigheT.first(); !costruttore.TabRigheT.eof(); costruttore.TabRigheT.next())
                righePagine.push_back({costruttore.TabRigheT.field(0)->asString(),
                                       costruttore.TabRigheT.field(3)->asString(),
                                       costruttore.TabRigheT.field(1)->asFloat()});
        }
    }
    // The primary key on (NumeroPagina, NumeroRiga) makes each page and line pair unique within
    // the table.
    const QString createPagine = QStringLiteral("CREATE TABLE T (NumeroPagina SMALLINT, NumeroRiga DOUBLE, TipoRiga "
                                                "SMALLINT, Descrizione VARCHAR(136), PRIMARY KEY (NumeroPagina, NumeroRiga))");
    const double pagineApi = bench::fastest(kVolte, [&] {
        return caricaConApi(scratch.filePath(QStringLiteral("api.db")), createPagine, righePagine, true);
    });
    const double pagineShell = caricaConShell(scratch.path(), createPagine, righePagine, true);

    // A ratio above 1 means the module was slower than that baseline.
    const auto riga = [](const QString& cosa, double nostro, double api, double shell) {
        QTextStream(stdout) << cosa << ": module " << QString::number(nostro, 'f', 1) << " ms | SQLite C API "
                            << QString::number(api, 'f', 1) << " ms, ratio " << QString::number(nostro / api, 'f', 2)
                            << " | sqlite3 shell " << QString::number(shell, 'f', 1) << " ms, ratio "
                            << QString::number(nostro / shell, 'f', 2) << Qt::endl;
    };
    QTextStream(stdout) << "answer rows: " << risposta.recordCount() << ", chart rows: " << righeGrafico.size()
                        << ", page lines: " << righePagine.size() << Qt::endl;
    riga(QStringLiteral("answer into GRAFTMP.DB"), grafico, graficoApi, graficoShell);
    riga(QStringLiteral("answer into the text pages"), pagine, pagineApi, pagineShell);
    bench::reportPeakMemory();
    return 0;
}
