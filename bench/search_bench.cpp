// Field searches on the journal grid over a 1,000,000-row table, a
// starts-with and a contains search for a text that matches a handful of
// rows of a non-indexed column: from the search tick to the first painted
// screen, against isql-fb running the SELECT the grid built and fetching its
// first 100 rows.
#include "bench_support.h"

#include "db/query.h"
#include "grid/search_dialog.h"
#include "grid/search_sql.h"
#include "grid/zevazaz.h"
#include "ui/testing.h"

#include <QApplication>
#include <QLineEdit>
#include <QTextStream>
#include <QTimer>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const int rows = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 1000000;
    QTemporaryDir folder;
    const QString path = bench::createArchive(folder.path());
    bench::fillJournal(path, rows);
    const QString select = QStringLiteral("SELECT ID, CONTO, DATA, DESCRIZIONE FROM VRUNPNOTA");
    const QString text = QStringLiteral("movimento %1").arg(rows / 10);

    bench::JournalGrid journal(path);
    db::Query& query = journal.query;
    grid::TZEVAzaz& grid = journal.grid;
    grid.TabellaPiccola = true;
    grid.setSorgenteDati(&query);
    query.sql() = {select};
    grid.SQLIniziale = query.sql();
    query.open();
    grid.show();
    grid.setSelectedIndex(3);

    // The dialog is played as a user would: type, then the timer's tick.
    struct Misura {
        QString nome;
        double ours = 0;
        int found = 0;
        QString built;
    };
    auto misura = [&](grid::TipoRicerca tipo, const QString& nome) {
        Misura m{nome};
        ui::testing::Script script;
        script.expectModal(QStringLiteral("TRZEVAzazForm"), [&](ui::Form& form) {
            auto& dialogo = static_cast<grid::TRZEVAzazForm&>(form);
            dialogo.EditTipoRicerca->setItemIndex(tipo);
            dialogo.EditOrdinamento->setItemIndex(grid::kCrescente);
            dialogo.EditStringa->setText(text);
            QElapsedTimer timer;
            timer.start();
            QMetaObject::invokeMethod(grid.timerRicerca(), "timeout");
            grid.grab();
            m.ours = timer.nsecsElapsed() / 1e6;
            m.found = query.recordCount();
        });
        grid.RicercaCampoCorrente();
        m.built = query.sql().join(QLatin1Char('\n'));
        grid.AnnullaRicerca();
        return m;
    };
    const Misura misure[] = {misura(grid::kIniziaCon, QStringLiteral("starts-with")),
                             misura(grid::kContiene, QStringLiteral("contains"))};
    // The embedded engine holds the file while we are connected.
    query.close();
    journal.database.close();
    QTextStream(stdout) << "rows in the table: " << rows << Qt::endl;
    for (const Misura& m : misure) {
        const double isql = bench::runIsql(path, QStringLiteral("SET ROWCOUNT 100;\n%1;\n").arg(m.built));
        QTextStream(stdout) << m.nome << ": rows found " << m.found << Qt::endl;
        bench::printRatio(m.nome + QStringLiteral(" search vs isql-fb same SELECT, first 100 rows"), m.ours, isql);
    }
    return 0;
}
