// Sorting the query tool's answer again on a table of 1,000,000 movements
// (or the count given): the answer shown in the real window, then sorted on
// two keys descending as "Ord./Tot." does it, timed to the rows of the
// grid's first screen. Baselines: the engine's API in this process and
// isql-fb in one session, each running the same SELECT with the same ORDER
// BY and fetching as many rows. Every side has its own fresh copy of the
// archive and is attached before its clock starts; each runs three times
// and the fastest is kept. Painting has no baseline: it is shown beside.
#include "bench_support.h"

#include "db/table.h"
#include "query/answer_sort.h"
#include "query/ibfquer_form.h"
#include "query/iblquery_form.h"
#include "ui/db_grid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <algorithm>
#include <limits>

namespace {

constexpr int kVolte = 3;

} // namespace

int main(int argc, char** argv)
{
    bench::useOffscreenPlatform();
    QApplication app(argc, argv);
    const int rows = bench::rowsArgument(argc, argv, 1000000);
    const bench::Scratch scratch(rows);

    double ours = std::numeric_limits<double>::max();
    double dipinta = std::numeric_limits<double>::max();
    QString sql;
    int righe = 0;
    bool tutte = false;
    {
        bench::JournalTable giornale(scratch.copy(QStringLiteral("modulo.fdb")));
        db::Database& database = giornale.database;
        db::Table& principale = giornale.principale;

        query::TIBLQueryForm form(nullptr, 0, &database, QStringLiteral("DITTA"), scratch.path() + QStringLiteral("/"),
                                  QString(), &principale);
        form.show();
        form.SelezionaTutto(false);
        for (const char* nome : {"ID", "DATA", "DESCRIZIONE", "ENTRATA"}) {
            form.TabIntTmp.locate(QStringLiteral("Nome"), {QLatin1String(nome)});
            form.SelezionaRigaInt();
        }
        if (!form.EseguiInterrogazione())
            return 1;
        // DATA then ID, both descending: fields 1 and 0 of the answer.
        query::CodiciColonna& codici = form.Generatore->Codici;
        codici.SettaCodice(1, query::CodiceRiscritto(codici.Codice(1), 1, true, false));
        codici.SettaCodice(0, query::CodiceRiscritto(codici.Codice(0), 2, true, false));
        query::RichiestaOrdinamento richiesta;
        richiesta.risposta = &form.TabRispTmp;
        richiesta.generatore = form.Generatore.get();
        richiesta.definizione = &form.TabIntTmp;
        richiesta.tabellaPrincipale = QStringLiteral("VRUNPNOTA");
        richiesta.directoryLavoro = form.DirectoryLavoro;
        for (int volta = 0; volta < kVolte; ++volta) {
            QElapsedTimer timer;
            timer.start();
            query::OrdinaRisposta(richiesta);
            ours = std::min(ours, timer.nsecsElapsed() / 1e6);
            form.DBGrid2->grab();
            dipinta = std::min(dipinta, timer.nsecsElapsed() / 1e6);
        }
        db::DataSet* risposta = form.Risposta();
        sql = form.TabRispTmp.sqlText();
        righe = risposta->recordCount();
        tutte = risposta->allFetched();
        form.hide();
    }

    const bench::FirstScreenBaselines baselines = bench::firstScreenBaselines(scratch, sql, righe, tutte, kVolte);
    bench::reportFirstScreen(QStringLiteral("answer sorted again"), rows, righe, sql, ours, dipinta, baselines);
    bench::reportPeakMemory();
    return 0;
}
