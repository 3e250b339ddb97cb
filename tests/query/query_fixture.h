/*
 * Builds a temporary archive holding two accounts and five journal movements, then opens it under
 * a snapshot transaction. It then opens VRUNPNOTA as the main table, fills the definition table
 * with one row per main-table field, and builds a generator that points at the database, the
 * definition and the main table. The helpers move to a definition row by name, type a condition,
 * choose which fields are shown, append rows, and run the generator into the answer query.
 */
#pragma once
// A query tool's working state on a real archive: the journal as main table,
// its definition table with the initial rows, the generator and the answer.
#include "dataset_text.h"
#include "db/database.h"
#include "db/query.h"
#include "db/table.h"
#include "db/transaction.h"
#include "os/format_settings.h"
#include "query/ibfquer_form.h"
#include "query/query_tables.h"
#include "support/temp_host.h"
#include "support/test_database.h"
#include "ui/testing.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>

class QueryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        os::setModuleFormats();
        const QString path = host.createArchive();
        auto archive = host.archive();
        archive.execute(QStringLiteral("INSERT INTO VRUNCONTI (CODICE, DESCRIZIONE) VALUES ('CASSA', 'Cassa contanti')"));
        archive.execute(QStringLiteral("INSERT INTO VRUNCONTI (CODICE, DESCRIZIONE) VALUES ('BANCA', 'Conto corrente')"));
        // Movement 4 doubles its quote to store an apostrophe. Movement 5 is the only one with
        // USCITA set, and its date is the earliest although its ID is last.
        const char* movimenti[] = {
            "(1, 'CASSA', '2024-01-15', 'Affitto Rossi', 100, NULL)",
            "(2, 'CASSA', '2024-02-01', 'Carta rosa', 50.5, NULL)",
            "(3, 'BANCA', '2024-02-20', 'Bianchi', 200.25, NULL)",
            "(4, 'CASSA', '2024-03-05', 'l''acqua', -2.75, NULL)",
            "(5, 'BANCA', '2024-01-10', 'Verdi', 10, 5)",
        };
        for (const char* valori : movimenti) {
            archive.execute(QStringLiteral("INSERT INTO VRUNPNOTA (ID, CONTO, DATA, DESCRIZIONE, ENTRATA, USCITA) VALUES ")
                            + QLatin1String(valori));
        }
        // Opened only after the inserts, so the snapshot sees both accounts and all five
        // movements.
        test_support::openWithSnapshotTransaction(database, transaction, path);
        apriTabellaPrincipale(QStringLiteral("VRUNPNOTA"));
    }

    void TearDown() override
    {
        // The generator is released before the answer query it last filled is closed.
        generatore.reset();
        risposta.close();
    }

    // The main table, its fresh definition and a generator on them.
    void apriTabellaPrincipale(const QString& nome)
    {
        // The generator holds pointers to both tables, so it is destroyed before they are closed
        // and reopened.
        generatore.reset();
        tabella.close();
        principale.close();
        principale.setDatabase(&database);
        principale.setTableName(nome);
        principale.open();
        tabella.open();
        // One row per main-table field, numbered from 1, shown and without a condition.
        tabella.CreaRigheIniziali(principale.fieldNames());
        directoryLavoro = QStringLiteral("C:\\LAVORO\\");
        generatore = std::make_unique<query::TIBFQuerForm>(nullptr, &database, &tabella, &principale, QString(),
                                                           directoryLavoro, 0, QStringLiteral("DITTA"), host.path());
    }

    void vaiA(const QString& nome)
    {
        // A failed assertion here ends only this helper, so callers go on running.
        ASSERT_TRUE(tabella.locate(QStringLiteral("Nome"), {nome})) << nome.toStdString();
    }

    // Typed into the condition grid.
    void condizione(const QString& nome, const QString& testo)
    {
        vaiA(nome);
        ASSERT_TRUE(tabella.edit());
        tabella.Condizione()->setAsString(testo);
        tabella.post();
    }

    // Only the named fields shown.
    void mostraSolo(std::initializer_list<const char*> nomi)
    {
        // The write guard spans the whole loop, so every edit and post below happens while it is
        // held.
        query::TTabIntTmp::Scrittura scrittura(tabella);
        for (tabella.first(); !tabella.eof(); tabella.next()) {
            // Only field rows are changed, and header, link and end-of-part rows keep their Mostra
            // value; for example mostraSolo({"ID"}) leaves ID at 1 and every other field row at 0.
            if (!query::RigaCampo(tabella.Mostra()->asInteger()))
                continue;
            bool mostrato = false;
            for (const char* nome : nomi)
                mostrato = mostrato || tabella.Nome()->asString() == QLatin1String(nome);
            tabella.edit();
            tabella.Mostra()->setAsInteger(mostrato ? 1 : 0);
            tabella.post();
        }
    }

    void aggiungi(const QString& nome, int mostra, const QString& condizione = QString())
    {
        tabella.AggiungiRiga(nome, mostra, condizione);
    }

    bool esegui(bool affiancata = false)
    {
        // Runs the definition against the main table's name and leaves the result open in
        // risposta.
        return generatore->EseguiInterrogazione(tabella, principale.tableName(), risposta, affiancata);
    }

    test_support::TempHost host;
    ui::testing::Script script;
    db::Database database;
    db::Transaction transaction;
    db::Table principale;
    query::TTabIntTmp tabella;
    db::Query risposta;
    QString directoryLavoro;
    std::unique_ptr<query::TIBFQuerForm> generatore;
};
