#include "output/table_export.h"

#include "db/database.h"
#include "db/dataset.h"
#include "db/error.h"
#include "db/field.h"
#include "db/own_transaction.h"
#include "db/query.h"
#include "db/sql_text.h"
#include "db/table_schema.h"
#include "db/transaction.h"
#include "output/export_error.h"
#include "ui/message_box.h"

#include <vector>

namespace output {

namespace {

void assegnaParametriLettura(db::Transaction& transazione, db::Database& database)
{
    transazione.setDatabase(&database);
    transazione.params() = {QStringLiteral("isc_tpb_read_committed"), QStringLiteral("isc_tpb_rec_version"),
                            QStringLiteral("isc_tpb_nowait")};
}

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

// The SQL type of a column as the archive declares it, from the system
// tables: the copy keeps NUMERIC(15,2) a NUMERIC(15,2), a CHAR(8) a CHAR(8).
// Empty for a type this does not know (the data layer's own mapping then).
QString tipoDichiarato(int tipo, int sottotipo, int scala, int precisione, int caratteri)
{
    const bool decimale = scala < 0 && (tipo == 7 || tipo == 8 || tipo == 16);
    if (decimale) {
        const int cifre = precisione > 0 ? precisione : (tipo == 7 ? 4 : tipo == 8 ? 9 : 18);
        return QStringLiteral("%1(%2,%3)")
            .arg(sottotipo == 2 ? QStringLiteral("DECIMAL") : QStringLiteral("NUMERIC"))
            .arg(cifre)
            .arg(-scala);
    }
    switch (tipo) {
    case 7: return QStringLiteral("SMALLINT");
    case 8: return QStringLiteral("INTEGER");
    case 16: return QStringLiteral("BIGINT");
    case 10: return QStringLiteral("FLOAT");
    case 27: return QStringLiteral("DOUBLE PRECISION");
    case 12: return QStringLiteral("DATE");
    case 13: return QStringLiteral("TIME");
    case 35: return QStringLiteral("TIMESTAMP");
    case 14: return QStringLiteral("CHAR(%1)").arg(caratteri);
    case 37: return QStringLiteral("VARCHAR(%1)").arg(caratteri);
    case 23: return QStringLiteral("BOOLEAN");
    case 261: return sottotipo == 1 ? QStringLiteral("BLOB SUB_TYPE TEXT") : QStringLiteral("BLOB SUB_TYPE BINARY");
    default: return QString();
    }
}

// The declared type of an answer column read from a table column
// ("RELATION.FIELD"); empty for a computed column.
QString tipoOrigine(db::Database& database, const QString& origine)
{
    const qsizetype punto = origine.indexOf(QLatin1Char('.'));
    if (punto <= 0)
        return QString();
    db::Transaction transazione;
    assegnaParametriLettura(transazione, database);
    db::Query query;
    query.setDatabase(&database);
    query.setTransaction(&transazione);
    query.sql() = {QStringLiteral("SELECT F.RDB$FIELD_TYPE, F.RDB$FIELD_SUB_TYPE, F.RDB$FIELD_SCALE,"),
                   QStringLiteral("F.RDB$FIELD_PRECISION, F.RDB$CHARACTER_LENGTH"),
                   QStringLiteral("FROM RDB$RELATION_FIELDS R JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE"),
                   QStringLiteral("WHERE R.RDB$RELATION_NAME = :RELAZIONE AND R.RDB$FIELD_NAME = :CAMPO")};
    query.paramByName(QStringLiteral("RELAZIONE")) = origine.left(punto);
    query.paramByName(QStringLiteral("CAMPO")) = origine.mid(punto + 1);
    transazione.startTransaction();
    query.open();
    QString tipo;
    if (!query.eof())
        tipo = tipoDichiarato(query.field(0)->asInteger(), query.field(1)->asInteger(), query.field(2)->asInteger(),
                              query.field(3)->asInteger(), query.field(4)->asInteger());
    query.close();
    transazione.commit();
    return tipo;
}

} // namespace

qint64 EsportaTabella(db::DataSet& risposta, db::Database& database, const QString& nome,
                      const Avanzamento& avanzamento)
{
    // The name as the engine stores it ("expx" makes EXPX): the clean-up
    // below drops the very table the creation made.
    const QString tabella = db::storedName(nome);
    if (!db::findTable(database, tabella).isEmpty())
        throw ErroreEsportazione(
            QStringLiteral("La tabella %1 esiste già nell'archivio: indicare un altro nome").arg(tabella));

    std::vector<db::FieldDef> campi;
    QStringList tipi;
    QStringList colonne;
    QStringList parametri;
    for (int i = 0; i < risposta.fieldCount(); ++i) {
        const db::Field* campo = risposta.fieldByNumber(i);
        campi.push_back({campo->fieldName(), campo->dataType(), campo->size(), false});
        tipi << tipoOrigine(database, campo->origin());
        colonne << db::sqlIdentifier(db::storedName(campo->fieldName()));
        parametri << QStringLiteral(":P%1").arg(i);
    }
    // The creation is committed on its own.
    db::createTableSchema(database, tabella, campi, {}, tipi);

    // The rows go in through a transaction of their own: the window's
    // snapshot would not know a table made after it began, and the copy is
    // then committed or taken back whole, whatever the answer's transaction
    // holds.
    db::Transaction transazione;
    assegnaParametriLettura(transazione, database);
    const db::Bookmark posizione = risposta.bookmark();
    qint64 copiati = 0;
    try {
        db::ControlsFrozen bloccati(risposta);
        transazione.startTransaction();
        db::Query inserisci;
        inserisci.setDatabase(&database);
        inserisci.setTransaction(&transazione);
        inserisci.sql() = {QStringLiteral("INSERT INTO %1 (%2)").arg(db::sqlIdentifier(tabella), colonne.join(QStringLiteral(", "))),
                           QStringLiteral("VALUES (%1)").arg(parametri.join(QStringLiteral(", ")))};
        risposta.first();
        risposta.fetchAll();
        const qint64 totale = risposta.recordCount();
        for (; !risposta.eof(); risposta.next()) {
            // Values, not their texts: a text would round floats to what
            // the display shows; bound as they are, an empty text stays
            // empty.
            for (int i = 0; i < risposta.fieldCount(); ++i)
                inserisci.paramByName(QStringLiteral("P%1").arg(i)) = risposta.fieldByNumber(i)->value();
            inserisci.execSQL();
            ++copiati;
            if (avanzamento)
                avanzamento(totale > 0 ? static_cast<int>(copiati * 100 / totale) : 100);
        }
        transazione.commit();
    } catch (const std::exception& errore) {
        const QString motivo = ui::exceptionText(errore);
        try {
            if (transazione.inTransaction())
                transazione.rollback();
            eliminaTabella(database, tabella);
        } catch (...) {
        }
        if (risposta.active() && risposta.bookmarkValid(posizione))
            risposta.gotoBookmark(posizione);
        throw ErroreEsportazione(QStringLiteral("Esportazione nella tabella %1 non riuscita: %2").arg(tabella, motivo));
    }
    if (risposta.bookmarkValid(posizione))
        risposta.gotoBookmark(posizione);
    return copiati;
}

} // namespace output
