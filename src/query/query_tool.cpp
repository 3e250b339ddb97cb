#include "query/query_tool.h"

#include "db/database.h"
#include "db/error.h"
#include "db/table.h"
#include "db/transaction.h"
#include "os/ini_file.h"
#include "query/iblquery_form.h"

namespace query {

namespace {

const QString kDirectoryPredefinita = QStringLiteral("C:\\WINDOWS");

} // namespace

void MostraQueryTabella(const grid::AperturaQuery& apertura)
{
    if (!apertura.tabella || !apertura.database)
        throw db::Error(QStringLiteral("Nessuna tabella su cui aprire la query"));

    // Declared in this order so that they go in the reverse one: the
    // window, the table, the transaction, the connection.
    db::Database database;
    database.setDatabaseName(apertura.database->databaseName());
    database.params() = apertura.database->params();
    database.setLoginPrompt(false);
    db::Transaction transaction;
    if (db::Transaction* usata = apertura.tabella->transaction())
        transaction.params() = usata->params();
    transaction.setDatabase(&database);
    database.setDefaultTransaction(&transaction);
    try {
        database.open();
        transaction.startTransaction();
    } catch (const db::Error& errore) {
        throw db::Error(QStringLiteral("Impossibile collegarsi all'archivio per la query: ") + db::userText(errore));
    }

    db::Table tabella;
    tabella.setDatabase(&database);
    tabella.setTransaction(&transaction);
    tabella.setTableName(apertura.tabella->tableName());
    try {
        tabella.open();
    } catch (const db::Error& errore) {
        // A table the user may not read, or one dropped meanwhile.
        throw db::Error(QStringLiteral("Impossibile aprire la tabella %1 per la query: %2")
                            .arg(apertura.tabella->tableName(), db::userText(errore)));
    }

    QString directoryLavoro = apertura.directoryLavoro;
    QString directoryBin = apertura.directoryBin;
    // Without an INI file (no grid of the module names one) the defaults
    // stand, as for a file that lacks the keys.
    const auto leggi = [&](const QString& chiave) {
        return apertura.fileIni.isEmpty()
                   ? kDirectoryPredefinita
                   : os::IniFile(apertura.fileIni).readString(apertura.ditta, chiave, kDirectoryPredefinita);
    };
    if (directoryLavoro.isEmpty())
        directoryLavoro = leggi(QStringLiteral("Directory di lavoro"));
    if (directoryBin.isEmpty())
        directoryBin = leggi(QStringLiteral("Directory bin"));

    {
        TIBLQueryForm form(nullptr, apertura.utente, &database, apertura.ditta, directoryLavoro, directoryBin, &tabella);
        form.ModoRitorno = apertura.flag;
        form.FileIni = apertura.fileIni;
        form.ShowModal();
    }

    tabella.close();
    // The tool only reads the archive: nothing of its transaction is kept.
    if (transaction.inTransaction())
        transaction.rollback();
    database.close();
}

void InstallaQueryNelleGriglie()
{
    grid::ImpostaMostraQuery(&MostraQueryTabella);
}

} // namespace query
