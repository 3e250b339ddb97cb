/*
 * Provides GridTest, the fixture the grid tests share. It sets up a temporary host whose archive
 * holds two movements, a query on it under a snapshot transaction, and a TZEVAzaz reached through
 * a ui::DataSource, with identity situation 4, user 1, project 508. The query is left closed:
 * openJournal binds and opens it, and addLayoutRow stores STOASP1 rows under the same identity, so
 * the grid finds them when it loads its layout.
 */
#pragma once
// An archive with a few movements, a query on it in the archive's
// transaction, and a grid bound to it with the journal grid's identity.
#include "db/database.h"
#include "db/query.h"
#include "db/sql_text.h"
#include "db/transaction.h"
#include "grid/zevazaz.h"
#include "support/temp_host.h"
#include "support/test_database.h"
#include "ui/data_source.h"
#include "ui/testing.h"

#include <gtest/gtest.h>
#include <memory>

class GridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = host.createArchive();
        auto archive = host.archive();
        // The movements are dated 1 and 2 March, so a descending date order puts ID 2 first.
        archive.execute(QStringLiteral("INSERT INTO VRUNPNOTA (ID, CONTO, DATA, DESCRIZIONE, ENTRATA) VALUES (1, 'CASSA', '2024-03-01', 'Primo', 100)"));
        archive.execute(QStringLiteral("INSERT INTO VRUNPNOTA (ID, CONTO, DATA, DESCRIZIONE, USCITA) VALUES (2, 'CASSA', '2024-03-02', 'Secondo', 30)"));
        test_support::openWithSnapshotTransaction(database, transaction, path);
        query.setObjectName(QStringLiteral("QueryPNota"));
        query.setDatabase(&database);
        query.setTransaction(&transaction);
        source.setDataSet(&query);
        grid = std::make_unique<grid::TZEVAzaz>();
        grid->setDataSource(&source);
        // These three values are the identity that stored layout rows match through
        // CodiceProgetto, CodiceSituazione and CodiceUtente.
        grid->CodiceProgetto = 508;
        grid->Situazione = 4;
        grid->Utente = 1;
        grid->TabellaPrincipale = QStringLiteral("VRUNPNOTA");
    }

    void TearDown() override
    {
        // The grid is destroyed before the query closes, so any close handler that reaches the
        // grid has to be cleared by the test first.
        grid.reset();
        query.close();
    }

    // Opens the query as the cash journal does: the base SQL refilled, then
    // the stored layout and search condition.
    void openJournal(const QString& sql = QStringLiteral("SELECT ID, CONTO, DATA, DESCRIZIONE FROM VRUNPNOTA"))
    {
        // Set as beforeOpen, the refill runs on every open, so each reopen starts again from the
        // base SQL and rereads the stored layout as it is at that moment.
        query.beforeOpen = [this, sql](db::DataSet&) {
            query.sql() = {sql};
            grid->SQLIniziale = query.sql();
            grid->CaricaAspettoGriglia();
        };
        // The handler is set before binding, so the grid, which keeps running a host's handlers,
        // takes this one over along with its own.
        grid->setSorgenteDati(&query);
        query.open();
    }

    void addLayoutRow(const QString& campo, int posizione, int larghezza, const QString& titolo,
                      qint64 colore = 0, int visibile = 1, const QString& ordinamento = QStringLiteral("NULL"))
    {
        // arg(campo, ...) fills %1 in both places and %2, and each later single arg fills the
        // lowest marker left, so the calls must stay in %3 to %7 order. Titles such as Non c'è più
        // hold a quote, hence sqlQuoted; ordinamento is pasted in as SQL text, so callers pass
        // NULL or a number.
        host.archive().execute(
            QStringLiteral("INSERT INTO STOASP1 (CodiceSituazione, CodiceUtente, CodiceProgetto, Origine, NomeCampo, "
                           "NomeColonna, Posizione, Larghezza, Ordinamento, ColoreColonna, Visibile) VALUES "
                           "(4, 1, 508, 'VRUNPNOTA.%1', '%1', %2, %3, %4, %5, %6, %7)")
                .arg(campo, db::sqlQuoted(titolo))
                .arg(posizione)
                .arg(larghezza)
                .arg(ordinamento)
                .arg(colore)
                .arg(visibile));
    }

    test_support::TempHost host;
    ui::testing::Script script;
    QString path;
    db::Database database;
    db::Transaction transaction;
    db::Query query;
    ui::DataSource source;
    std::unique_ptr<grid::TZEVAzaz> grid;
};
