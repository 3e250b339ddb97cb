#pragma once
// "&Stampa" of the query answer: the print dialog, then for the quick text
// report (kind 2) the answer's text lines cut into pages and shown through
// the template engine's TEXT template. The two list-report kinds (0 and 1)
// need the list-report engine, which the module does not have yet: OK on
// them closes the dialog and prints nothing.
namespace query { class TIBLQueryForm; }

namespace output {

void StampaRisposta(query::TIBLQueryForm& form);

} // namespace output
