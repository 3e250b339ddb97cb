// Thousands of random stores, edits, deletes and imports, with the block
// date moving under them: after each one every open balance of the account
// is the exact sum from zero, although most of them recalculate only from
// the movement they touch on.
#include "balance_reference.h"

#include "cashbook/journal_sql.h"
#include "cashbook/journal_writes.h"
#include "db/query.h"
#include "db/transaction.h"
#include "support/temp_host.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace cashbook;

namespace {

const QStringList kConti = {QStringLiteral("CASSA"), QStringLiteral("BANCA")};
const QDate kInizio(2024, 1, 1);

class RandomBalances : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString percorso = host.createArchive();
        archivio = std::make_unique<test_support::TestConnection>(percorso);
        for (const QString& conto : kConti)
            archivio->execute(QStringLiteral("INSERT INTO VRUNCONTI VALUES ('%1', '%1', '2024-01-10')").arg(conto));
    }

    db::Database& database() { return archivio->database(); }

    // Small amounts most of the time, so many sums carry cents; now and
    // then one at the column's limit.
    QString importo()
    {
        const qint64 centesimi = caso.bounded(10) == 0 ? 999999999999999LL - caso.bounded(1000)
                                                       : qint64(caso.bounded(100000));
        // As the store takes it: the SQL number the typed amount was read into.
        return QStringLiteral("%1.%2").arg(centesimi / 100).arg(centesimi % 100, 2, 10, QLatin1Char('0'));
    }

    // Sixty days around the block dates: many movements share a date, and
    // stores cross the block date both ways.
    QDate data() { return kInizio.addDays(caso.bounded(60)); }

    QString contoACaso() { return kConti[caso.bounded(kConti.size())]; }

    MovimentoDaMemorizzare movimento(const QString& id, const QString& conto)
    {
        MovimentoDaMemorizzare m{id, conto, data(), QStringLiteral("Movimento %1").arg(id), QString(), QString()};
        (caso.bounded(2) == 0 ? m.entrata : m.uscita) = importo();
        return m;
    }

    // An ID of the account's movements, empty when it has none. The IDs are
    // kept here so each step costs the archive only its change and the check.
    QString movimentoACaso(const QString& conto)
    {
        const QStringList& ids = movimenti[conto];
        return ids.isEmpty() ? QString() : ids[caso.bounded(ids.size())];
    }

    void rileggiMovimenti(const QString& conto)
    {
        QStringList& ids = movimenti[conto];
        ids.clear();
        for (const QVariantList& riga : archivio->rows(QStringLiteral("SELECT ID FROM VRUNPNOTA WHERE CONTO='%1'").arg(conto)))
            ids << riga[0].toString();
    }

    // As the import dialog does it: its rows with a provisional balance and
    // the account's full recalculation, in one write transaction.
    void importa(const QString& conto, int righe)
    {
        inScrittura(database(), [&](db::Transaction& scrittura) {
            db::Query inserimento;
            inserimento.setDatabase(&database());
            inserimento.setTransaction(&scrittura);
            inserimento.sql() = sqlImportaMovimento();
            for (int i = 0; i < righe; ++i) {
                const MovimentoDaMemorizzare m = movimento(QString(), conto);
                inserimento.paramByName(QStringLiteral("CONTO")) = conto;
                inserimento.paramByName(QStringLiteral("DATA")) = m.data;
                inserimento.paramByName(QStringLiteral("DESCRIZIONE")) = m.descrizione;
                // A parameter's text is read in the program's own format.
                const auto importo = [](const QString& sql) {
                    return sql.isEmpty() ? QVariant() : QVariant(QString(sql).replace(QLatin1Char('.'), QLatin1Char(',')));
                };
                inserimento.paramByName(QStringLiteral("ENTRATA")) = importo(m.entrata);
                inserimento.paramByName(QStringLiteral("USCITA")) = importo(m.uscita);
                inserimento.execSQL();
            }
            bloccaConto(database(), scrittura, conto);
            ricalcolaProgressivi(database(), scrittura, conto);
        });
        rileggiMovimenti(conto);
    }

    // Far above the generator the imports draw from.
    QString nuovoId() { return QString::number(++ultimoId); }

    test_support::TempHost host;
    std::unique_ptr<test_support::TestConnection> archivio;
    QRandomGenerator caso{20261213};
    QHash<QString, QStringList> movimenti;
    qint64 ultimoId = 1000000;
};

} // namespace

TEST_F(RandomBalances, EveryOpenBalanceIsTheExactSumFromZeroAfterEachChange)
{
    for (const QString& conto : kConti)
        importa(conto, 150);
    int incrementali = 0;
    for (int passo = 0; passo < 2000; ++passo) {
        const QString conto = contoACaso();
        const int scelta = caso.bounded(100);
        QString fatto;
        if (scelta < 8) {
            // The host moves the block date; the next change of the account
            // must notice it, whatever that change is.
            archivio->execute(QStringLiteral("UPDATE VRUNCONTI SET DATABLOCCO='%1' WHERE CODICE='%2'")
                                  .arg(kInizio.addDays(caso.bounded(20)).toString(Qt::ISODate), conto));
            continue;
        }
        if (scelta < 45 || movimenti[conto].size() < 20) {
            const MovimentoDaMemorizzare m = movimento(nuovoId(), conto);
            fatto = QStringLiteral("new %1 on %2").arg(m.id, m.data.toString(Qt::ISODate));
            memorizzaMovimento(database(), m, true);
            movimenti[conto] << m.id;
            ++incrementali;
        } else if (scelta < 75) {
            const MovimentoDaMemorizzare m = movimento(movimentoACaso(conto), conto);
            fatto = QStringLiteral("edit %1 to %2").arg(m.id, m.data.toString(Qt::ISODate));
            memorizzaMovimento(database(), m, false);
            ++incrementali;
        } else if (scelta < 95) {
            const QString id = movimentoACaso(conto);
            fatto = QStringLiteral("delete %1").arg(id);
            eliminaMovimento(database(), id, conto);
            movimenti[conto].removeOne(id);
            ++incrementali;
        } else {
            fatto = QStringLiteral("import");
            importa(conto, 1 + caso.bounded(20));
        }
        int aperti = 0;
        const QStringList sbagliati = saldiSbagliati(*archivio, conto, aperti);
        ASSERT_TRUE(sbagliati.isEmpty()) << "step " << passo << " (" << fatto.toStdString() << ", " << conto.toStdString()
                                         << "): " << sbagliati.size() << " of " << aperti << " open movements, first: "
                                         << sbagliati.mid(0, 3).join(QStringLiteral("; ")).toStdString();
    }
    EXPECT_GT(incrementali, 1600);
}

TEST(BalanceReference, FailsOnAWrongBalanceAndOnAnAccountWithNothingOpen)
{
    test_support::TempHost host;
    test_support::TestConnection archivio(host.createArchive());
    archivio.execute(QStringLiteral("INSERT INTO VRUNCONTI VALUES ('CASSA', 'Cassa', '2024-01-10')"));
    int aperti = -1;
    EXPECT_EQ(saldiSbagliati(archivio, QStringLiteral("CASSA"), aperti).size(), 1) << "nothing to check is a failure";
    EXPECT_EQ(aperti, 0);
    // At the column's limit a double no longer holds the cents: only exact
    // sums tell these balances apart.
    archivio.execute(QStringLiteral("INSERT INTO VRUNPNOTA VALUES (1, 'CASSA', '2024-01-05', 'chiuso', 5, NULL, 5)"));
    archivio.execute(QStringLiteral("INSERT INTO VRUNPNOTA VALUES (2, 'CASSA', '2024-01-11', 'a', 9999999999999.99, NULL, 9999999999999.99)"));
    archivio.execute(QStringLiteral("INSERT INTO VRUNPNOTA VALUES (3, 'CASSA', '2024-01-11', 'b', 9999999999999.99, NULL, 19999999999999.98)"));
    archivio.execute(QStringLiteral("INSERT INTO VRUNPNOTA VALUES (4, 'CASSA', '2024-01-12', 'c', 0.01, NULL, 19999999999999.98)"));
    const QStringList sbagliati = saldiSbagliati(archivio, QStringLiteral("CASSA"), aperti);
    EXPECT_EQ(aperti, 3);
    EXPECT_EQ(sbagliati, QStringList{QStringLiteral("movement 4: 19999999999999.98 instead of 1999999999999999 cents")});
}
