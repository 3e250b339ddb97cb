// Storing a new movement and deleting one on an account of 100,000 open
// movements (or the count given), each with the recalculation of the
// balances it moves: dated at the start of the open period, where every
// later balance changes, and at its end, where only the last row is
// written. On an embedded archive and through the private server on
// 127.0.0.1. Baselines, through the same kind of connection: the engine's
// API in this process and isql-fb in one session, each running one
// EXECUTE BLOCK with the same insert or delete and a recalculation from the
// movement's place on, in the same kind of transaction, then committing. Every side of every
// case has its own fresh copy of the archive and is attached before its
// clock starts; the fastest of three runs is kept.
#include "bench_support.h"

#include "cashbook/journal_writes.h"
#include "support/firebird_server.h"

#include <QCoreApplication>
#include <QTextStream>
#include <vector>

namespace {

struct Caso {
    QString nome;
    bool memorizza; // a new movement stored; otherwise a movement deleted
    QString id;
    QDate data; // of the new movement
};

QString primaDelBlocco(const Caso& caso)
{
    if (!caso.memorizza)
        return QStringLiteral("  DELETE FROM VRUNPNOTA WHERE ID = %1;\n").arg(caso.id);
    return QStringLiteral("  INSERT INTO VRUNPNOTA (ID, CONTO, DATA, DESCRIZIONE, ENTRATA, USCITA, PROGRESSIVO)\n"
                          "  VALUES (%1, '%2', '%3', 'Movimento nuovo', 125, NULL, NULL);\n")
        .arg(caso.id, bench::kConto, caso.data.toString(Qt::ISODate));
}

void esegui(db::Database& archivio, const Caso& caso)
{
    if (caso.memorizza)
        cashbook::memorizzaMovimento(archivio, {caso.id, bench::kConto, caso.data, QStringLiteral("Movimento nuovo"),
                                                QStringLiteral("125"), QString()},
                                     true);
    else
        cashbook::eliminaMovimento(archivio, caso.id, bench::kConto);
}

void misura(const bench::Scratch& scratch, const bench::Access& access, const Caso& caso)
{
    constexpr int kVolte = 3;
    const double ours =
        bench::fastestOnModule(scratch, access, kVolte, [&](db::Database& database) { esegui(database, caso); });
    const bench::WriteBaselines baselines =
        bench::writeBaselines(scratch, access, bench::balanceBlock(bench::kConto, primaDelBlocco(caso), caso.id), kVolte);
    bench::report(access.label + QStringLiteral(", ") + caso.nome, ours, baselines.engine, baselines.isql);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rows = bench::rowsArgument(argc, argv, 100000);
    const bench::Scratch scratch(rows);

    // fillJournal dates 300 movements a day from 2000-01-01 after a block
    // date of 1999-12-30.
    const QDate ultimoGiorno = QDate(2000, 1, 1).addDays(rows / 300);
    const QString nuovo = QString::number(rows + 1);
    const std::vector<Caso> casi = {
        {QStringLiteral("store dated at the start (every balance changes)"), true, nuovo, QDate(1999, 12, 31)},
        {QStringLiteral("store dated at the end (only its own balance)"), true, nuovo, ultimoGiorno.addDays(1)},
        {QStringLiteral("delete at the start (every balance changes)"), false, QStringLiteral("1"), {}},
        {QStringLiteral("delete at the end (no other balance changes)"), false, QString::number(rows), {}},
    };

    test_support::FirebirdServer server;
    const std::vector<bench::Access> accessi = bench::accesses(server);

    QTextStream(stdout) << "open movements of the account: " << rows << Qt::endl;
    for (const bench::Access& access : accessi)
        for (const Caso& caso : casi)
            misura(scratch, access, caso);
    bench::reportPeakMemory();
    return 0;
}
