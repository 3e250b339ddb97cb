#pragma once
// The print of a module's data set: every row, from the first, through the
// report engine into its preview window, where the user looks at the pages,
// prints them or saves them as PDF.
//
// The project is the one the setting NomeReport names when that file
// exists: a plain name is looked for in the host folder's Report folder
// (where the module keeps its list projects), with ".lst" added when it has
// no extension; a name with a folder is taken as the path. Otherwise the
// library makes up a list of the visible fields (list_project.h) in a
// temporary folder. The title is the setting TitoloStampa.
//
// What a project can use: the variables Titolo, Note (empty) and
// NumeraPagine ("Si"); the fields by their engine names (list_plan.h) with
// their engine types, TipoRiga ("DETTAGLI" for each row, then "TOTALI" for
// one last line) and, for each numeric field, Totale.<name>, the running
// total. So the module's own advanced list projects print here too.
//
// A closed or empty data set gets an information box and no print. Every
// failure, the engine's and the module's, ends the print with an error box
// of its own; nothing is thrown. The data set is back on its record and
// its controls are live again afterwards.
class QObject;

namespace printlib {

void printDataSet(QObject* dataSet, QObject* environment) noexcept;

} // namespace printlib
