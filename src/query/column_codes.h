#pragma once
// The per-column code of the query answer, shared by sorting, totals and
// number grouping. A code is read as five decimal digits D P P T G after
// left-padding with zeros: D 1 = descending order, PP the position among the
// sort keys (0 = not a key), T 1 = totalled in a printed report, G the
// number grouping of a floating-point field (0 plain, 1 "%.2n", 2 "%.0n").
#include "db/field.h"

#include <array>

namespace query {

// The fields whose columns are summed and totalled, and whose typed values
// are numbers: integers of every size (a SUM or COUNT of an integer answers
// a 64-bit one) and floating point, which covers scaled numbers.
bool CampoNumerico(db::FieldType tipo);

class CodiciColonna {
public:
    static constexpr int Dimensione = 256;

    // The code of the 0-based answer field; 0 for a field beyond the array.
    int Codice(int campo) const;
    void SettaCodice(int campo, int codice); // ignored beyond the array

    // Digit 1..5 of a code, counted from the left of its five-digit form.
    static int Cifra(int codice, int posizione);
    static bool Discendente(int codice) { return Cifra(codice, 1) == 1; }
    static int PosizioneOrdinamento(int codice) { return Cifra(codice, 2) * 10 + Cifra(codice, 3); }
    static bool FlagTotale(int codice) { return Cifra(codice, 4) == 1; }
    static int RaggruppamentoCodice(int codice) { return Cifra(codice, 5); }

    int Raggruppamento(int campo) const { return RaggruppamentoCodice(Codice(campo)); }
    bool Totale(int campo) const { return FlagTotale(Codice(campo)); }
    // Replaces the grouping digit, keeping the others.
    void SettaRaggruppamento(int campo, int raggruppamento);

private:
    std::array<int, Dimensione> codici_{};
};

} // namespace query
