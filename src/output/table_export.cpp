#include "output/table_export.h"

#include "db/database.h"
#include "db/dataset.h"
#include "db/error.h"
#include "db/field.h"
#include "db/own_transaction.h"
#include "db/query.h"
#include "db/sql_text.h"
#include "db/table.h"
#include "db/transaction.h"
#include "output/export_error.h"
#include "ui/message_box.h"

#include <vector>

namespace output {

namespace {

void eliminaTabella(db::Database& database, const QString& nome)
{
    db::Transaction transazione;
    transazione.setDatabase(&database);
    transazione.startTransaction();
    db::commitOrRollBack(transazione, [&](db::Transaction& t) {
        db::Query query;
        query.setDatabase(&database);
        query.setTransaction(&t);
        query.sql() = {QStringLiteral("DROP TABLE ") + db::sqlIdentifier(nome)};
        query.execSQL();
    });
}

} // namespace

qint64 EsportaTabella(db::DataSet& risposta, db::Database& database, const QString& nome,
                      const Avanzamento& avanzamento)
{
    std::vector<db::FieldDef> campi;
    for (int i = 0; i < risposta.fieldCount(); ++i) {
        const db::Field* campo = risposta.fieldByNumber(i);
        campi.push_back({campo->fieldName(), campo->dataType(), campo->size(), false});
    }
    // The rows go in through a transaction of their own: the window's
    // snapshot would not know a table made after it began, and the copy is
    // then committed or taken back whole, whatever the answer's transaction
    // holds.
    db::Transaction transazione;
    transazione.setDatabase(&database);
    transazione.params() = {QStringLiteral("isc_tpb_read_committed"), QStringLiteral("isc_tpb_rec_version"),
                            QStringLiteral("isc_tpb_nowait")};
    db::Table tabella;
    tabella.setDatabase(&database);
    tabella.setTransaction(&transazione);
    tabella.setTableName(nome);
    // The creation is committed on its own; an existing name fails here,
    // before anything is written.
    tabella.createTable(campi);

    const db::Bookmark posizione = risposta.bookmark();
    qint64 copiati = 0;
    try {
        db::ControlsFrozen bloccati(risposta);
        transazione.startTransaction();
        tabella.open();
        std::vector<db::Field*> destinazioni;
        for (int i = 0; i < risposta.fieldCount(); ++i)
            destinazioni.push_back(tabella.fieldByName(risposta.fieldByNumber(i)->fieldName()));
        risposta.first();
        risposta.fetchAll();
        const qint64 totale = risposta.recordCount();
        for (; !risposta.eof(); risposta.next()) {
            tabella.append();
            // Values, not their texts: a text would round floats to what
            // the display shows.
            for (int i = 0; i < risposta.fieldCount(); ++i)
                destinazioni[static_cast<std::size_t>(i)]->setValue(risposta.fieldByNumber(i)->value());
            tabella.post();
            ++copiati;
            if (avanzamento)
                avanzamento(totale > 0 ? static_cast<int>(copiati * 100 / totale) : 100);
        }
        tabella.close();
        transazione.commit();
    } catch (const std::exception& errore) {
        const QString motivo = ui::exceptionText(errore);
        try {
            tabella.close();
            if (transazione.inTransaction())
                transazione.rollback();
            eliminaTabella(database, nome);
        } catch (...) {
        }
        if (risposta.active() && risposta.bookmarkValid(posizione))
            risposta.gotoBookmark(posizione);
        throw ErroreEsportazione(QStringLiteral("Esportazione nella tabella %1 non riuscita: %2").arg(nome, motivo));
    }
    if (risposta.bookmarkValid(posizione))
        risposta.gotoBookmark(posizione);
    return copiati;
}

} // namespace output
