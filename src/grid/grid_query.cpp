// The grid's "Query" item: the main table handed to the query tool, opened
// for the purpose when the grid shows a query, copied into the support
// table when it shows memory data.
#include "grid/zevazaz.h"

#include "db/database.h"
#include "db/error.h"
#include "db/query.h"
#include "db/table.h"
#include "db/transaction.h"
#include "grid/query_hook.h"
#include "grid/sql_table_name.h"
#include "ui/guard.h"

#include <QScopeGuard>
#include <algorithm>

namespace grid {

namespace {

// Fills the query tool's opening record: the given table and its database, plus the grid's paths,
// ini file and Ditta. The flag is always 0. The user code is passed in by the caller: Utente for a
// query grid, 0 in the other two cases.
AperturaQuery apertura(const TZEVAzaz& griglia, db::Table& tabella, int utente)
{
    AperturaQuery a;
    a.tabella = &tabella;
    a.database = tabella.database();
    a.directoryBin = griglia.DirectoryBin;
    a.utente = utente;
    a.fileIni = griglia.FileIni;
    a.flag = 0;
    a.ditta = griglia.Ditta;
    a.directoryLavoro = griglia.DirectoryLavoro;
    return a;
}

} // namespace

void TZEVAzaz::apriQuery()
{
    // Does nothing unless MostraQueryImpostata reports true and the grid has a data source.
    if (!MostraQueryImpostata() || !sorgente_)
        return;
    ui::guarded([this] {
        if (TipoTabella == kDatiQuery) {
            auto* query = qobject_cast<db::Query*>(sorgente_);
            if (!query)
                return;
            // TabellaPrincipale wins. Otherwise the name is taken from SQLIniziale, and if that is
            // empty too, nothing is opened.
            const QString nome = TabellaPrincipale.isEmpty() ? tabellaDaSQL(SQLIniziale) : TabellaPrincipale;
            if (nome.isEmpty())
                return;
            // A temporary table on the query's own database and transaction. It stays open only
            // while MostraQuery runs.
            db::Table tabella;
            tabella.setDatabase(query->database());
            tabella.setTransaction(query->transaction());
            tabella.setTableName(nome);
            tabella.open();
            MostraQuery(apertura(*this, tabella, Utente));
            tabella.close();
        } else if (TipoTabella == kDatiTabella) {
            if (auto* tabella = qobject_cast<db::Table*>(sorgente_))
                MostraQuery(apertura(*this, *tabella, 0));
        } else if (TipoTabella == kDatiMemoria) {
            // The support table must be a db::Table; any other kind leaves the item doing nothing.
            auto* appoggio = qobject_cast<db::Table*>(TabellaAppoggio.data());
            if (!appoggio)
                return;
            copiaInTabellaAppoggio(*appoggio);
            MostraQuery(apertura(*this, *appoggio, 0));
        }
    });
}

void TZEVAzaz::copiaInTabellaAppoggio(db::Table& appoggio)
{
    // The table is closed first and reopened only after the transaction has been started.
    appoggio.close();
    db::Transaction* transaction = appoggio.transaction();
    if (!transaction)
        throw db::Error(QStringLiteral("La tabella di appoggio non ha una transazione"));
    transaction->ensureStarted();
    appoggio.open();
    // Emptied on each call, so the support table holds only the current rows.
    appoggio.emptyTable();

    // The user's place in the list stays where it was.
    const db::Bookmark segno = sorgente_->bookmark();
    sorgente_->disableControls();
    // The bookmark is restored and controls re-enabled even if a field copy throws midway.
    const auto ripristina = qScopeGuard([this, segno] {
        if (sorgente_->bookmarkValid(segno))
            sorgente_->gotoBookmark(segno);
        sorgente_->enableControls();
    });
    // Fields are copied by position and as strings, up to the smaller field count. With 8 source
    // fields and 6 support fields, only the first 6 are copied.
    const int campi = std::min(sorgente_->fieldCount(), appoggio.fieldCount());
    for (sorgente_->first(); !sorgente_->eof(); sorgente_->next()) {
        appoggio.append();
        for (int i = 0; i < campi; ++i)
            appoggio.fieldByNumber(i)->setAsString(sorgente_->fieldByNumber(i)->asString());
        appoggio.post();
    }
    // commitRetaining keeps the transaction open after the commit.
    transaction->commitRetaining();
}

} // namespace grid
