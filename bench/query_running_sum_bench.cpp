// A query answer of 100,000 movements with a running-sum column, from the
// definition to the first row of the work table that shows it, against
// isql-fb computing the same column with a window function over the same
// rows.
#include "bench_support.h"

#include "db/database.h"
#include "db/query.h"
#include "db/table.h"
#include "db/transaction.h"
#include "query/ibfquer_form.h"
#include "query/query_tables.h"

#include <QApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rows = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 100000;
    QTemporaryDir folder;
    const QString path = bench::createArchive(folder.path());
    bench::fillJournal(path, rows);

    QString output;
    const double isql = bench::runIsql(path, QStringLiteral(
        "SELECT ID, DATA, ENTRATA, SUM(ENTRATA) OVER (ORDER BY DATA, ID) AS PROG FROM VRUNPNOTA;\n"), &output);

    QElapsedTimer timer;
    timer.start();
    db::Database database;
    bench::connect(database, path);
    db::Transaction transaction(&database);
    database.setDefaultTransaction(&transaction);
    db::Table principale;
    principale.setDatabase(&database);
    principale.setTableName(QStringLiteral("VRUNPNOTA"));
    principale.open();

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
                                   folder.path() + QStringLiteral("/"), 0, QStringLiteral("DITTA"), QString());
    db::Query risposta;
    const bool riuscita = generatore.EseguiInterrogazione(definizione, QStringLiteral("VRUNPNOTA"), risposta, false);
    const double ours = timer.nsecsElapsed() / 1e6;

    db::DataSet* mostrata = generatore.RispostaMostrata();
    mostrata->last();
    QTextStream(stdout) << "answer rows: " << (riuscita ? mostrata->recordCount() : -1)
                        << ", last running sum: " << (riuscita ? mostrata->fieldByName(QStringLiteral("PROG"))->asString() : QString())
                        << ", peak memory " << bench::peakMemoryMiB() << " MiB" << Qt::endl;
    bench::printRatio(QStringLiteral("running-sum answer vs isql-fb SUM() OVER"), ours, isql);
    return riuscita ? 0 : 1;
}
