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

// Points tabella at folder\nome and reserves it: the table holds
// (WorkTable::hold) the first name whose file it can take, the folder
// created when missing. A missing file answers NonEsiste and keeps the name
// (its file is created empty and held); an existing one is opened and
// emptied: EsisteLibera when the first name was free, EsisteOccupata when
// a later name had to be taken (existing or not). On return the table's
// location is the name to use and the table holds it; it is open (and
// empty) when that file existed as a table.
EsitoPrenotazione PrenotaTabella(worktables::WorkTable& tabella, const QString& cartella, const QString& nome);

// What the query steps do with a reservation: the table is made again from
// tabella.fieldDefs() under the reserved name and left open and empty, all
// under one hold that stays until the table is released.
void RicreaTabella(worktables::WorkTable& tabella, const QString& cartella, const QString& nome);

// Lets go of a table reserved under `nomePredefinito`: a table that had to
// take another name (held elsewhere at the time) is deleted with it, so
// fallback files do not pile up; the default one stays for the next use.
// Never throws: a file someone else took meanwhile is theirs.
void RilasciaTabella(worktables::WorkTable& tabella, const QString& nomePredefinito);

} // namespace query
