// A query-tool answer of 100,000 movements (or the count given) with a
// running-sum column: from the definition to the work table that shows the
// answer, which means every row of the answer's SELECT fetched, the sums
// computed in date and ID order and the rows written to the work table.
// Baselines: the engine's API in this process and isql-fb in one session,
// each fetching every row of the same SELECT; the database cannot compute
// the column in that SELECT, so what the baselines leave out is the
// module's own share. Every side has its own fresh copy of the archive and
// is attached before its clock starts.
#include "bench_support.h"
#include "engine_session.h"
#include "isql_session.h"

#include "db/table.h"
#include "query/ibfquer_form.h"
#include "query/query_tables.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextStream>

int main(int argc, char** argv)
{
    bench::useOffscreenPlatform();
    QApplication app(argc, argv);
    const int rows = bench::rowsArgument(argc, argv, 100000);
    const bench::Scratch scratch(rows);

    double ours = 0;
    bool riuscita = false;
    QString sql;
    int answerRows = 0;
    QString lastSum;
    {
        bench::JournalTable giornale(scratch.copy(QStringLiteral("modulo.fdb")));
        db::Database& database = giornale.database;
        db::Table& principale = giornale.principale;

        query::TTabIntTmp definizione;
        definizione.open();
        {
            query::TTabIntTmp::Scrittura scrittura(definizione);
            definizione.AggiungiRiga(QStringLiteral("ID"), query::CampoMostrato, QString());
            definizione.AggiungiRiga(QStringLiteral("DATA"), query::CampoMostrato, QString());
            definizione.AggiungiRiga(QStringLiteral("ENTRATA"), query::CampoMostrato, QString());
            definizione.AggiungiRiga(QStringLiteral("USCITA"), query::CampoNascosto,
                                     QStringLiteral("(CALC (SOMMAPROG(ENTRATA, DATA;ID)) AS PROG)"));
        }
        query::TIBFQuerForm generatore(nullptr, &database, &definizione, &principale, QString(),
                                       scratch.path() + QStringLiteral("/"), 0, QStringLiteral("DITTA"), QString());
        db::Query risposta;
        QElapsedTimer timer;
        timer.start();
        riuscita = generatore.EseguiInterrogazione(definizione, QStringLiteral("VRUNPNOTA"), risposta, false);
        ours = timer.nsecsElapsed() / 1e6;
        sql = risposta.sqlText();
        if (riuscita) {
            db::DataSet* mostrata = generatore.RispostaMostrata();
            mostrata->last();
            answerRows = mostrata->recordCount();
            lastSum = mostrata->fieldByName(QStringLiteral("PROG"))->asString();
        }
    }
    if (!riuscita)
        return 1;

    const bench::TimedFetch engine = bench::timeFetch(scratch.copy(QStringLiteral("motore.fdb")), sql);
    const double isql = bench::isqlWork(scratch.copy(QStringLiteral("isql.fdb")), sql + QStringLiteral(";\n"));

    QTextStream(stdout) << "answer rows: " << answerRows << ", fetched by the engine: " << engine.rows
                        << ", last running sum: " << lastSum << ", SQL: " << bench::oneLine(sql) << Qt::endl;
    bench::report(QStringLiteral("running-sum answer"), ours, engine.ms, isql);
    bench::reportPeakMemory();
    return 0;
}
