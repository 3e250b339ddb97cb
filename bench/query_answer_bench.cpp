// The query tool's answer on a table of 1,000,000 movements (or the count
// given): from the definition (a few fields shown, one condition) to the
// rows of the answer grid's first screen, through the real window. Baselines:
// the engine's API in this process and isql-fb in one session, each running
// the generator's very SELECT and fetching as many rows as the window did.
// Every side has its own fresh copy of the archive and is attached before
// its clock starts; each runs three times and the fastest is kept.
//
// Painting has no counterpart in a baseline, so the ratios are taken on the
// rows ready and the painted screen is shown beside them.
//
// Memory: the resident growth of the window's run is measured on the whole
// table and on a table a tenth of its size, after a run that pays for what
// the first window of a process loads; a lazy answer costs the same on both.
#include "bench_support.h"

#include "db/table.h"
#include "query/iblquery_form.h"
#include "ui/db_grid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <algorithm>
#include <limits>

namespace {

constexpr int kVolte = 3;

struct Corsa {
    double ms = std::numeric_limits<double>::max();
    double dipinta = std::numeric_limits<double>::max();
    double crescitaMiB = 0;
    QString sql;
    int righe = 0;
    bool tutte = false;
};

// The window on its own copy: only ID, DATA, DESCRIZIONE and ENTRATA shown,
// the condition on CONTO, run three times.
Corsa esegui(const QString& archivio)
{
    Corsa corsa;
    bench::JournalTable giornale(archivio);
    db::Database& database = giornale.database;
    db::Table& principale = giornale.principale;

    const double prima = bench::residentMemoryMiB();
    query::TIBLQueryForm form(nullptr, 0, &database, QStringLiteral("DITTA"), QStringLiteral("C:\\LAVORO\\"), QString(),
                              &principale);
    form.show();
    query::TTabIntTmp& definizione = form.TabIntTmp;
    form.SelezionaTutto(false);
    for (const char* nome : {"ID", "DATA", "DESCRIZIONE", "ENTRATA"}) {
        definizione.locate(QStringLiteral("Nome"), {QLatin1String(nome)});
        form.SelezionaRigaInt();
    }
    definizione.locate(QStringLiteral("Nome"), {QStringLiteral("CONTO")});
    definizione.edit();
    definizione.Condizione()->setAsString(QStringLiteral("(CONTO = '") + bench::kConto + QStringLiteral("')"));
    definizione.post();

    for (int volta = 0; volta < kVolte; ++volta) {
        form.RitornaQuery();
        QElapsedTimer timer;
        timer.start();
        if (!form.EseguiInterrogazione())
            return corsa;
        corsa.ms = std::min(corsa.ms, timer.nsecsElapsed() / 1e6);
        form.DBGrid2->grab();
        corsa.dipinta = std::min(corsa.dipinta, timer.nsecsElapsed() / 1e6);
    }
    db::DataSet* risposta = form.Risposta();
    corsa.sql = form.TabRispTmp.sqlText();
    corsa.righe = risposta->recordCount();
    corsa.tutte = risposta->allFetched();
    corsa.crescitaMiB = bench::residentMemoryMiB() - prima;
    form.hide();
    return corsa;
}

} // namespace

int main(int argc, char** argv)
{
    bench::useOffscreenPlatform();
    QApplication app(argc, argv);
    const int rows = bench::rowsArgument(argc, argv, 1000000);

    Corsa piccola;
    {
        const bench::Scratch decimo(std::max(rows / 10, 1));
        esegui(decimo.copy(QStringLiteral("riscaldamento.fdb")));
        piccola = esegui(decimo.copy(QStringLiteral("modulo.fdb")));
    }
    const bench::Scratch scratch(rows);
    const Corsa corsa = esegui(scratch.copy(QStringLiteral("modulo.fdb")));
    if (corsa.sql.isEmpty() || piccola.sql.isEmpty())
        return 1;

    // isql-fb runs in a process of its own: the growth is the engine's API.
    const double primaMotore = bench::residentMemoryMiB();
    const bench::FirstScreenBaselines baselines =
        bench::firstScreenBaselines(scratch, corsa.sql, corsa.righe, corsa.tutte, kVolte);
    const double crescitaMotore = bench::residentMemoryMiB() - primaMotore;

    bench::reportFirstScreen(QStringLiteral("query answer"), rows, corsa.righe, corsa.sql, corsa.ms, corsa.dipinta,
                             baselines);
    QTextStream(stdout) << "resident growth of the window's run: " << QString::number(corsa.crescitaMiB, 'f', 1)
                        << " MiB on " << rows << " rows, " << QString::number(piccola.crescitaMiB, 'f', 1) << " MiB on "
                        << std::max(rows / 10, 1) << " rows; the engine's API alone, same fetch on " << rows
                        << " rows: " << QString::number(crescitaMotore, 'f', 1) << " MiB" << Qt::endl;
    bench::reportPeakMemory();
    return 0;
}
