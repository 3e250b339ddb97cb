#pragma once
// Reserving a local work table under a free name: a table held open by
// someone else is never written; the next numbered name is taken instead.
#include <QString>

namespace worktables { class WorkTable; }

namespace query {

enum class EsitoPrenotazione { NonEsiste, EsisteLibera, EsisteOccupata };

// "Non Esiste", "Esiste Libera", "Esiste Occupata".
QString TestoEsito(EsitoPrenotazione esito);

// The name after nome: upper-cased without ".DB"; a final two-digit number
// n becomes n + 1 (at least two digits), otherwise the first five
// characters get "01"; then ".DB" again. GRAFTMP.DB, GRAFT01.DB, GRAFT02.DB.
QString ProssimoNomeTabella(const QString& nome);

// Points tabella at folder\nome and reserves it. A missing file answers
// NonEsiste and keeps the name. Otherwise the table is opened exclusively
// and emptied under the first name where that succeeds, stopping early at a
// name with no file (to be created there): EsisteLibera when the first name
// was free, EsisteOccupata otherwise. On return the table's location is the
// name to use; it is open (and empty) exactly when that file existed and
// was free.
EsitoPrenotazione PrenotaTabella(worktables::WorkTable& tabella, const QString& cartella, const QString& nome);

// What the query steps do with a reservation: the table is made again from
// tabella.fieldDefs() under the reserved name (the folder created when
// missing) and left open and empty.
void RicreaTabella(worktables::WorkTable& tabella, const QString& cartella, const QString& nome);

} // namespace query
