#pragma once
// Workbooks through the spreadsheet library "Zerkel.dll": loaded by name
// for one export, its function called with the answer's SQL and database,
// the folder, the file name and the preset workbook, and unloaded. The
// library runs the SQL itself and writes the workbook.
#include <QString>

namespace output {

enum class FormatoCartella { Xls, Xlsx };

struct RichiestaCartella {
    QString sql;          // the SELECT, lines joined with CR LF
    QString database;     // a native path or server:path
    QString cartella;     // native, ending with "/"
    QString nomeFile;
    QString preimpostato; // native path of the preset workbook, or empty
};

struct EsitoCartella {
    bool riuscita = false;
    // Set when the failure has not been shown yet: the library's own
    // reason for a negative result, or why the texts could not be passed.
    QString motivo;
};

// Every failure to load, find, call or unload is shown here in an error box
// with the module's message; a negative result is not shown (the caller
// reports the outcome).
EsitoCartella EsportaCartella(FormatoCartella formato, const RichiestaCartella& richiesta);

} // namespace output
