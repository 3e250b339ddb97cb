#pragma once
// How a grid opens the query tool without knowing it: the query tool sits
// above the grid, so the module installs the function that opens it when it
// starts, and the grid's "Query" item calls whatever is installed. With
// nothing installed (a grid used on its own) the item does nothing.
#include <QString>
#include <functional>

namespace db {
class Database;
class Table;
}

namespace grid {

// The arguments of the query tool's entry: the table to ask about, open on
// `database`, and what the grid hands on. `flag` is 0 from a grid.
struct AperturaQuery {
    db::Table* tabella = nullptr;
    db::Database* database = nullptr;
    QString directoryBin;
    int utente = 0;
    QString fileIni;
    int flag = 0;
    QString ditta;
    QString directoryLavoro;
};

using MostraQueryFn = std::function<void(const AperturaQuery&)>;

// Installs (or, with an empty function, removes) the query tool's entry.
void ImpostaMostraQuery(MostraQueryFn mostra);
bool MostraQueryImpostata();
// Calls the installed entry; nothing when none is installed.
void MostraQuery(const AperturaQuery& apertura);

} // namespace grid
