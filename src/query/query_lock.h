#pragma once
// The query lock, without any window: the scrambled form of a lock key, the
// checks a typed key must pass, the state a definition's lock row stands
// for, and every change of that state worked out on the definition's rows
// before anything is written, so that a refused change writes nothing.
//
// A locked query ends with its lock row: kind 7, Nome "QUERY BLOCCATA",
// Condizione empty for a simple lock or the scrambled key for a keyed one.
#include "query/sql_generator.h"

#include <QString>
#include <vector>

namespace query {

class TTabIntTmp;

extern const QString kNomeRigaBlocco;        // "QUERY BLOCCATA"
extern const QString kChiaveVuota;           // "Inserire una chiave"
extern const QString kChiaveNonDiSei;        // the key is not six characters long
extern const QString kChiaveTuttiUguali;     // all six characters are the same
extern const QString kChiaveErrata;          // "Chiave Errata"
extern const QString kNuovaChiaveCorretta;   // "Nuova chiave corretta"
extern const QString kChiaveNonValida;       // "Impossibile proseguire: Chiave non valida"
extern const QString kQueryAffiancataBlocco; // a side-by-side query keeps its lock

enum class StatoBlocco { Nessuno, Semplice, ConChiave };

// The stored form of a typed key c1 … cn: n decimal numbers separated by
// single blanks, the first NOT((cn AND 142) OR (c1 AND 113)), then for
// i = 2 … n NOT((c(i-1) AND 142) OR (ci AND 113)), each an unsigned byte.
// A character counts with its single-byte (Windows-1252) code, "?" when it
// has none, as the definition's single-byte text would hold it.
QString ChiaveCifrata(const QString& chiave);

// Why the typed key cannot protect a lock (kChiaveVuota, kChiaveNonDiSei,
// kChiaveTuttiUguali, checked in this order); empty when it can.
QString DifettoChiave(const QString& chiave);

// True when the typed key is the one stored in scrambled form.
bool ChiaveValida(const QString& chiave, const QString& cifrata);

struct LetturaBlocco {
    StatoBlocco stato = StatoBlocco::Nessuno;
    QString cifrata; // the stored scrambled key of a keyed lock
};

// The lock state of a definition: read from its first kind-7 row, and only
// when the window says the query is locked (a locked query without a lock
// row reads as not locked).
LetturaBlocco LeggiBlocco(const std::vector<RigaDefinizione>& righe, bool bloccata);

// True when the definition has an added side-by-side part: its lock is the
// precondition of the parts, so it must not change.
bool HaPartiAffiancate(const std::vector<RigaDefinizione>& righe);

struct CambioBlocco {
    bool cambiato = false;  // rows and flag differ from before
    QString messaggio;      // why the change was refused; empty otherwise
    std::vector<RigaDefinizione> righe;
    bool bloccata = false;
};

// The change from the current to the wanted state. A keyed lock is made
// from the typed key, which must pass DifettoChiave; a keyed lock is
// changed or removed only once its key has been accepted. A refusal
// returns the rows and flag unchanged with kChiaveNonValida. Rows stay
// numbered by position.
CambioBlocco CambiaBlocco(const std::vector<RigaDefinizione>& righe, bool bloccata, StatoBlocco attuale,
                          StatoBlocco voluto, const QString& chiaveDigitata, bool chiaveAccettata);

// Writes a change worked out by CambiaBlocco into the definition as the
// tool's own write; nothing is written when nothing changed.
void ScriviCambioBlocco(TTabIntTmp& definizione, const CambioBlocco& cambio);

} // namespace query
