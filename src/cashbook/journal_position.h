#pragma once
// Going to a place in the cash journal without reading it all: when the
// journal's order gives every movement one place, the database says where
// a movement is and how many there are, and the journal reads only the
// rows around it (db::DataSet::readByPosition). Any other order, or an
// answer the database cannot give, reads forward as far as needed.
#include "db/dataset.h"

#include <QStringList>

namespace db { class Query; }

namespace cashbook {

// True when the ORDER BY of the journal's text has ID among its keys
// (bare, qualified with the table, in capitals or descending): then no two
// movements share a place.
bool ordineConChiave(const QStringList& sql);

// The last movement becomes current.
void vaiAllUltimoMovimento(db::Query& giornale);
// The movement with this ID becomes current; false, and the current row
// stays, when the journal does not have it.
bool vaiAlMovimento(db::Query& giornale, const QString& id);
// The row at a position taken before the journal was opened again becomes
// current; false when the journal has no row there now.
bool vaiAllaPosizione(db::Query& giornale, db::Bookmark posizione);

} // namespace cashbook
