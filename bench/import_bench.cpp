// Importing a statement of 10,000 lines (or the count given) into an
// account through the import dialog: the attach, the account's lock, the
// file read and every line inserted with one prepared INSERT, the
// recalculation of the balances and the one commit; on an embedded archive
// and through the private server on 127.0.0.1. Baselines, through the same
// kind of connection and in the same kind of transaction: the engine's API
// in this process (attach, one prepared INSERT executed for every row with
// its values already in memory, the recalculation block, the commit) and
// isql-fb in one session (the same rows as INSERT statements, the same
// block, one commit). The attach is inside the module's and the engine's
// time but not isql-fb's, whose attach cancels out with its start-up.
// Each side runs three times, each on a fresh copy of the archive, and
// keeps its fastest run.
#include "bench_support.h"
#include "engine_session.h"
#include "isql_session.h"

#include "cashbook/import_file_form.h"
#include "support/firebird_server.h"
#include "ui/testing.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>
#include <vector>

namespace {

constexpr int kVolte = 3;

// One statement line as the database stores it.
struct Riga {
    QDate data;
    QString descrizione; // the apostrophe already the acute accent
    qint64 centesimi;
    bool entrata;
};

std::vector<Riga> righeEstratto(int quante)
{
    std::vector<Riga> righe;
    righe.reserve(size_t(quante));
    for (int i = 1; i <= quante; ++i)
        righe.push_back({QDate(2024, 1, 1).addDays(i % 365), QStringLiteral("Movimento %1 dell\u00B4anno").arg(i),
                         100 + i % 9700, i % 3 == 0});
    return righe;
}

// The statement file: amounts in cents without a point, as banks write
// them, and the apostrophe the import turns into the acute accent.
bool scriviEstratto(const QString& file, const std::vector<Riga>& righe)
{
    QByteArray testo = "Conto,Data,Descrizione,Uscita,Entrata\r\n";
    for (size_t i = 0; i < righe.size(); ++i) {
        const Riga& riga = righe[i];
        const QString importo = QString::number(riga.centesimi);
        testo += QStringLiteral("%1,%2,%3,%4,%5\r\n")
                     .arg(i + 1)
                     .arg(riga.data.toString(QStringLiteral("dd/MM/yyyy")),
                          QString(riga.descrizione).replace(QChar(0x00B4), QLatin1Char('\'')),
                          riga.entrata ? QString() : importo, riga.entrata ? importo : QString())
                     .toUtf8();
    }
    QFile out(file);
    return out.open(QIODevice::WriteOnly) && out.write(testo) == testo.size();
}

QString importoSql(const Riga& riga)
{
    return QStringLiteral("%1.%2").arg(riga.centesimi / 100).arg(riga.centesimi % 100, 2, 10, QLatin1Char('0'));
}

QString scriptIsql(const std::vector<Riga>& righe)
{
    QString script = bench::isqlWriteTransaction();
    for (const Riga& riga : righe)
        script += QStringLiteral("INSERT INTO VRUNPNOTA VALUES(GEN_ID(IDVRUNPNOTACOUNTER,1),'%1','%2','%3',%4,%5,'0');\n")
                      .arg(bench::kConto, riga.data.toString(Qt::ISODate), riga.descrizione,
                           riga.entrata ? importoSql(riga) : QStringLiteral("NULL"),
                           riga.entrata ? QStringLiteral("NULL") : importoSql(riga));
    return script + bench::isqlBlock(bench::balanceBlock(bench::kConto)) + QStringLiteral("COMMIT;\n");
}

double modulo(const QString& nome, const QString& file, bool& ok)
{
    db::Database database;
    cashbook::TVrunPNotaImportFileForm dialog(nullptr);
    dialog.QueryAux1.setDatabase(&database);
    dialog.show();
    // The closing message is answered as a user would, without a loop.
    ui::testing::Script answers;
    answers.expectMessage(QStringLiteral("Importazione completata"));
    QElapsedTimer timer;
    timer.start();
    bench::connect(database, nome);
    ok = dialog.ImportaFile(file, bench::kConto);
    return timer.nsecsElapsed() / 1e6;
}

double motore(const QString& nome, const std::vector<Riga>& righe)
{
    QElapsedTimer timer;
    timer.start();
    bench::EngineSession session(nome);
    session.startTransaction(bench::EngineSession::Kind::Write);
    bench::EngineSession::Prepared inserimento =
        session.prepare(QStringLiteral("INSERT INTO VRUNPNOTA VALUES(GEN_ID(IDVRUNPNOTACOUNTER,1),?,?,?,?,?,'0')"));
    inserimento.setText(0, bench::kConto.toUtf8());
    for (const Riga& riga : righe) {
        inserimento.setDate(1, riga.data);
        inserimento.setText(2, riga.descrizione.toUtf8());
        inserimento.setNull(riga.entrata ? 4 : 3);
        inserimento.setScaled(riga.entrata ? 3 : 4, riga.centesimi);
        inserimento.execute();
    }
    session.execute(bench::balanceBlock(bench::kConto));
    session.commit();
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    bench::useOffscreenPlatform();
    QApplication app(argc, argv);
    const int rows = bench::rowsArgument(argc, argv, 10000);
    const bench::Scratch scratch(0);

    const std::vector<Riga> righe = righeEstratto(rows);
    const QString file = scratch.filePath(QStringLiteral("estratto.csv"));
    if (!scriviEstratto(file, righe))
        return 1;
    const QString script = scriptIsql(righe);

    test_support::FirebirdServer server;
    const std::vector<bench::Access> accessi = bench::accesses(server);

    QTextStream(stdout) << "statement lines imported: " << rows << Qt::endl;
    bool tutteRiuscite = true;
    for (const bench::Access& access : accessi) {
        bool ok = true;
        const double ours = bench::fastest(kVolte, [&] {
            bool riuscita = false;
            const double ms = modulo(scratch.copy(QStringLiteral("modulo.fdb"), access), file, riuscita);
            ok = ok && riuscita;
            return ms;
        });
        tutteRiuscite = tutteRiuscite && ok;
        const double engine =
            bench::fastest(kVolte, [&] { return motore(scratch.copy(QStringLiteral("motore.fdb"), access), righe); });
        const double isql = bench::fastest(
            kVolte, [&] { return bench::isqlWork(scratch.copy(QStringLiteral("isql.fdb"), access), script); });
        bench::report(access.label + QStringLiteral(", import with the balances")
                          + (ok ? QString() : QStringLiteral(" (with failures)")),
                      ours, engine, isql);
    }
    bench::reportPeakMemory();
    return tutteRiuscite ? 0 : 1;
}
