#pragma once
// What the query tool's "&Aggiungi tabella" and "E&limina tabella " run:
// the whole flow of each, from the lock check to the rows written or
// removed. The query tool calls them from its guarded handlers; the
// dialogs' database errors reach the standard error display there.
#include <QString>

class QWidget;

namespace db { class Database; class DataSet; }

namespace query {

class TTabIntTmp;

// The refusal of every structural change to a locked query.
extern const QString kQueryBloccataJoin;
// The refusal of removing a table another one is linked through.
extern const QString kCancellazioneImpossibile;
// The question before a table is removed.
extern const QString kConfermaEliminazione;

// Posts a pending edit of definizione; refuses a locked query with
// kQueryBloccataJoin; otherwise shows TIBAggForm (caption with ditta) with
// the definition marked as being written by the tool. definizione is the
// open query definition, database the query's connection and
// tabellaPrincipale the main table (a db::Table names it). True when the
// table's rows were appended.
bool AggiungiTabella(QWidget* owner, TTabIntTmp& definizione, db::Database& database,
                     db::DataSet& tabellaPrincipale, const QString& ditta, bool bloccata);

// Posts a pending edit of definizione; refuses a locked query; shows
// TEliminaForm; refuses a table a later one is linked through
// (kCancellazioneImpossibile); asks kConfermaEliminazione and then deletes
// the table's header and rows. True when rows were deleted; a refusal or
// Cancel leaves the definition untouched.
bool EliminaTabella(QWidget* owner, TTabIntTmp& definizione, bool bloccata);

} // namespace query
