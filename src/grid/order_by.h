#pragma once
// The ORDER BY of a grid's query source, built without widgets: the grid's
// own sort on the keys its base query can order by, or else the main
// table's primary key; and the two probes of the database it needs.
#include "grid/sort_state.h"

#include <QString>
#include <QStringList>

namespace db { class Database; }

namespace grid {

// The origins (TABLE.FIELD, empty for a computed column) of the columns of
// a SELECT, from the statement's metadata: the statement is prepared and
// opened in a transaction of its own and read no further.
QStringList originiColonne(db::Database& database, const QStringList& sql);

// The primary key of a table as "TABLE.FIELD" names, in key order; empty
// when the table has none (or does not exist).
QStringList chiavePrimaria(db::Database& database, const QString& tabella);

// How one key of an ORDER BY is opened and closed: "UPPER(" ... ")" for a
// text compared in capitals, " DESC" for a descending key.
QString aperturaChiave(bool maiuscole);
QString chiusuraChiave(bool maiuscole, bool discendente);

// The ORDER BY lines that keep a grid's sort: only keys whose expression is
// among `usabili` (origins of the base query's columns, and the expressions
// of the host's computed fields), the first of them opening the clause;
// UPPER when `maiuscole`; the key list only with orderBy.
QStringList ordineGriglia(const SortState& ordinamento, const QStringList& usabili, bool maiuscole, bool orderBy);

// The ORDER BY by a table's primary key, for a grid without a sort of its
// own. A table's primary key does not change under a running grid, so it
// is asked once per table and connection, not at every open of the data.
class OrdinePerChiave {
public:
    // "ORDER BY TABLE.A,TABLE.B"; nothing when the table has no primary key.
    QStringList righe(db::Database& database, const QString& tabella);

private:
    QString tabella_;
    const void* connessione_ = nullptr;
    QStringList campi_;
};

} // namespace grid
