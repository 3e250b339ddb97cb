// Field searches on the journal grid over a table of 1,000,000 movements (or
// the count given): a starts-with and a contains search for a text that
// matches a handful of rows of a column without index, from the search
// timer's tick to the first painted screen. Baselines: the engine's API in
// this process and isql-fb in one session, each running the SELECT the grid
// built and fetching the rows the grid fetched (to the end of the answer
// when the grid reached it, which here means scanning the whole table).
// Every side has its own fresh copy of the archive and is attached before
// its clock starts. The module and the engine each run every search three
// times on their attachment and keep the fastest, so both are timed on a
// cache that has seen the table (a single run would time the module's
// first search cold and its second warm, against the engine cold each
// time); isql-fb keeps the fastest of three sessions, each with a cold
// cache of its own.
#include "bench_support.h"
#include "engine_session.h"
#include "isql_session.h"

#include "grid/search_dialog.h"
#include "grid/search_sql.h"
#include "ui/testing.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTextStream>
#include <QTimer>
#include <vector>

namespace {

struct Misura {
    QString nome;
    double ours = 0;
    int found = 0;
    bool allFetched = false;
    QString built;
};

} // namespace

int main(int argc, char** argv)
{
    bench::useOffscreenPlatform();
    QApplication app(argc, argv);
    const int rows = bench::rowsArgument(argc, argv, 1000000);
    const bench::Scratch scratch(rows);
    const QString select = QStringLiteral("SELECT ID, CONTO, DATA, DESCRIZIONE FROM VRUNPNOTA");
    const QString text = QStringLiteral("movimento %1").arg(rows / 10);

    std::vector<Misura> misure;
    {
        bench::JournalGrid journal(scratch.copy(QStringLiteral("modulo.fdb")));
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
        auto misura = [&](grid::TipoRicerca tipo, const QString& nome) {
            Misura m;
            m.nome = nome;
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
                m.allFetched = query.allFetched();
                m.built = query.sqlText();
            });
            grid.RicercaCampoCorrente();
            grid.AnnullaRicerca();
            return m;
        };
        const auto piuVeloce = [&](grid::TipoRicerca tipo, const QString& nome) {
            Misura migliore = misura(tipo, nome);
            for (int volta = 1; volta < 3; ++volta) {
                const Misura m = misura(tipo, nome);
                if (m.ours < migliore.ours)
                    migliore = m;
            }
            return migliore;
        };
        misure.push_back(piuVeloce(grid::kIniziaCon, QStringLiteral("starts-with")));
        misure.push_back(piuVeloce(grid::kContiene, QStringLiteral("contains")));
    }

    QTextStream(stdout) << "rows in the table: " << rows << ", text searched: \"" << text << '"' << Qt::endl;
    for (const Misura& m : misure) {
        const qint64 limit = m.allFetched ? -1 : m.found;
        const double engine =
            bench::timeFetch(scratch.copy(m.nome + QStringLiteral("-motore.fdb")), m.built, limit, 3).ms;
        const double isql = bench::isqlWork(
            scratch.copy(m.nome + QStringLiteral("-isql.fdb")),
            QStringLiteral("SET ROWCOUNT %1;\n%2;\n").arg(std::max<qint64>(limit, 0)).arg(m.built), 3);
        QTextStream(stdout) << m.nome << ": rows found " << m.found << (m.allFetched ? " (all)" : "")
                            << ", SQL: " << bench::oneLine(m.built) << Qt::endl;
        bench::report(m.nome + QStringLiteral(" search to the first painted screen"), m.ours, engine, isql);
    }
    bench::reportPeakMemory();
    return 0;
}
