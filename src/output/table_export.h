#pragma once
// The answer of a query copied into a new table of the archive: one column
// per answer field with its name, type and size, one row per record.
#include "output/text_export.h"

#include <QString>

namespace db { class DataSet; class Database; }

namespace output {

// Creates the table `nome` in database (connected), each column of the SQL
// type its source column is declared with (computed columns by their kind),
// copies every record of risposta (open) into it in a transaction of its
// own and commits it; the answer stays open on its current record. A name
// that exists throws ErroreEsportazione and changes nothing. A copy that
// fails part-way takes back its rows and the table it created and throws
// ErroreEsportazione: nothing half-copied stays in the archive. Failures
// to read the system tables or create the table throw db::Error.
qint64 EsportaTabella(db::DataSet& risposta, db::Database& database, const QString& nome,
                      const Avanzamento& avanzamento = {});

} // namespace output
