#pragma once
#include <cstdint>

namespace entry {

// Build a window's environment for the user, connect the company archive,
// open the window modelessly and record its handle in the host's window log.
// Every failure is shown to the user; nothing is thrown.
void ShowVrunPNotaForm(int32_t utente, int32_t idFinestra);
void ShowImpInizForm(int32_t utente, int32_t idFinestra);

// What every export sets up first: the process-wide formats, and the
// grids' way to the query tool.
void impostaFormati();

} // namespace entry
