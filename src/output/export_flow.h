#pragma once
// "&Esporta" of the query answer: the export dialog, then the chosen
// target (text file, table in the archive, workbook), the outcome's
// message, and with "Apri Excel" the spreadsheet program started on the
// exported file.
namespace query { class TIBLQueryForm; }

namespace output {

void EsportaRisposta(query::TIBLQueryForm& form);

// Makes the query windows of the module export, chart and print their
// answers.
void InstallaUscite();

} // namespace output
