#pragma once
// "&Stampa" of the query answer: the print dialog, then the answer printed
// the way it asks: as a list report of its columns through the list-report
// engine (kind 0), or as text pages, printed through the list-report engine
// (kind 1) or shown through the template engine's TEXT template (kind 2).
// Every list report ends in the engine's preview.
namespace query { class TIBLQueryForm; }

namespace output {

void StampaRisposta(query::TIBLQueryForm& form);

} // namespace output
