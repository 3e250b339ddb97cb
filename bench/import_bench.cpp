// Importing a statement of 10,000 lines (or the count given) into the journal through the import
// dialog, against isql-fb running the same INSERT statements, each followed
// by a commit, on a fresh archive of the same schema. Every row commits, so
// the disk sets most of the pace on both sides.
#include "bench_support.h"

#include "cashbook/import_file_form.h"
#include "db/database.h"
#include "db/transaction.h"
#include "ui/testing.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QTextStream>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rows = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 10000;
    QTemporaryDir folder;

    QByteArray statement = "Conto,Data,Descrizione,Uscita,Entrata\r\n";
    QString script;
    for (int i = 1; i <= rows; ++i) {
        const QDate data = QDate(2024, 1, 1).addDays(i % 365);
        const bool entrata = i % 3 == 0;
        const QString importo = QString::number(100 + i % 9700);
        statement += QStringLiteral("%1,%2,Movimento %1 dell'anno,%3,%4\r\n")
                         .arg(i)
                         .arg(data.toString(QStringLiteral("dd/MM/yyyy")), entrata ? QString() : importo, entrata ? importo : QString())
                         .toUtf8();
        const QString sql = importo.left(importo.size() - 2) + QLatin1Char('.') + importo.right(2);
        script += QStringLiteral("INSERT INTO VRUNPNOTA VALUES(GEN_ID(IDVRUNPNOTACOUNTER,1),'CASSA','%1','Movimento %2 dell\u00B4anno',%3,%4,'0');\nCOMMIT;\n")
                      .arg(data.toString(QStringLiteral("MM/dd/yyyy")))
                      .arg(i)
                      .arg(entrata ? QLatin1Char('\'') + sql + QLatin1Char('\'') : QStringLiteral("NULL"),
                           entrata ? QStringLiteral("NULL") : QLatin1Char('\'') + sql + QLatin1Char('\''));
    }
    const QString file = folder.filePath(QStringLiteral("estratto.csv"));
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(statement) != statement.size())
        return 1;
    out.close();

    QDir().mkpath(folder.filePath(QStringLiteral("isql")));
    QDir().mkpath(folder.filePath(QStringLiteral("ours")));
    const QString theirsPath = bench::createArchive(folder.filePath(QStringLiteral("isql")));
    const QString oursPath = bench::createArchive(folder.filePath(QStringLiteral("ours")));
    const double isql = bench::runIsql(theirsPath, script);

    db::Database database;
    bench::connect(database, oursPath);
    db::Transaction transaction(&database);
    transaction.params() = {QStringLiteral("isc_tpb_concurrency"), QStringLiteral("isc_tpb_nowait")};
    cashbook::TVrunPNotaImportFileForm dialog(nullptr);
    dialog.QueryAux1.setDatabase(&database);
    dialog.QueryAux1.setTransaction(&transaction);
    dialog.show();
    // The closing message is answered as a user would, without a loop.
    ui::testing::Script answers;
    answers.expectMessage(QStringLiteral("Importazione completata"));

    QElapsedTimer timer;
    timer.start();
    const bool ok = dialog.ImportaFile(file, QStringLiteral("CASSA"));
    const double ours = timer.nsecsElapsed() / 1e6;
    transaction.commit();

    QTextStream(stdout) << "statement lines imported: " << rows << (ok ? "" : " (with failures)") << Qt::endl;
    bench::printRatio(QStringLiteral("journal import vs isql-fb INSERT + COMMIT per row"), ours, isql);
    return ok ? 0 : 1;
}
