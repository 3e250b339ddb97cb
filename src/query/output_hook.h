#pragma once
// How the query window reaches its outputs (export, charts, print) without
// knowing them: the outputs sit above the query tool, so the module
// installs them when it starts and the window's buttons call whatever is
// installed. With nothing installed the buttons do nothing.
#include <functional>

namespace query {

class TIBLQueryForm;

using UscitaRisposta = std::function<void(TIBLQueryForm&)>;

struct UsciteRisposta {
    UscitaRisposta esporta;  // "&Esporta"
    UscitaRisposta grafico;  // "&Grafico"
    UscitaRisposta stampa;   // "&Stampa"
};

void ImpostaUscite(UsciteRisposta uscite);
const UsciteRisposta& Uscite();

} // namespace query
