#pragma once
// The query tool's entry from a grid: a connection, a transaction and the
// table of its own, the folders from the INI file, the window shown
// modally, and everything closed and freed afterwards, whatever happened.
#include "grid/query_hook.h"

namespace query {

// Opens the query tool on apertura.tabella (open on apertura.database) as
// the grid asks for it. The tool's connection copies the database's name
// and parameters and its transaction the parameters of the table's; an
// empty working or program folder is read from the INI file's company
// section ("Directory di lavoro", "Directory bin", default "C:\WINDOWS").
// Throws db::Error when the connection or the table cannot be opened.
void MostraQueryTabella(const grid::AperturaQuery& apertura);

// Makes the grids of the module open the query tool with "Query" and F8.
void InstallaQueryNelleGriglie();

} // namespace query
