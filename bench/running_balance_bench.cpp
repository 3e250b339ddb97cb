// Recomputing the running balance of an account of 100,000 movements after
// its block date, against isql-fb running one EXECUTE BLOCK that performs
// the same updates, each side on its own copy of the same data.
#include "bench_support.h"

#include "cashbook/journal_writes.h"
#include "db/database.h"
#include "db/query.h"
#include "db/transaction.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 100000;
    QTemporaryDir folder;
    const QString path = bench::createArchive(folder.path());
    bench::fillJournal(path, rows);
    bench::runIsql(path, QStringLiteral("INSERT INTO VRUNCONTI VALUES ('CASSA', 'Cassa', '1999-12-31');\nCOMMIT;\n"));
    const QString copia = folder.filePath(QStringLiteral("copia.fdb"));
    QFile::copy(path, copia);

    const double isql = bench::runIsql(path, QStringLiteral(
        "SET TERM ^;\n"
        "EXECUTE BLOCK AS DECLARE S DOUBLE PRECISION = 0; DECLARE I INTEGER; DECLARE D NUMERIC(15,2); BEGIN\n"
        "  FOR SELECT ID, COALESCE(ENTRATA,0)-COALESCE(USCITA,0) FROM VRUNPNOTA a\n"
        "      WHERE DATA > (SELECT DATABLOCCO FROM VRUNCONTI b WHERE a.CONTO=b.CODICE) AND a.CONTO='CASSA'\n"
        "      ORDER BY DATA ASC, ID ASC INTO :I, :D DO BEGIN\n"
        "    S = S + D;\n"
        "    UPDATE VRUNPNOTA SET PROGRESSIVO=:S WHERE ID=:I;\n"
        "  END\n"
        "END^\n"
        "SET TERM ;^\n"
        "COMMIT;\n"));

    QElapsedTimer timer;
    timer.start();
    db::Database database;
    bench::connect(database, copia);
    cashbook::ricalcolaConto(database, QStringLiteral("CASSA"));
    const double ours = timer.nsecsElapsed() / 1e6;

    QTextStream(stdout) << "movements recomputed: " << rows << Qt::endl;
    bench::printRatio(QStringLiteral("running balance vs isql-fb EXECUTE BLOCK"), ours, isql);
    return 0;
}
